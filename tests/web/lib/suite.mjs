// What every browser test shares: one local server, one refusing proxy and one browser for the
// whole run, and a page per test whose errors and off-machine requests fail that test.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { GamePage, launchBrowser, kPhone } from './browser.mjs';
import { refusingProxy, serveBuild } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const kRepo = path.resolve(here, '../../..');
export const kBuild = path.resolve(process.env.TV_WEB_BUILD || path.join(kRepo, 'build-web'));
// The page and its files: build-web/ itself or its site/ folder.
export const kSite = [kBuild, path.join(kBuild, 'site')].find((d) => existsSync(path.join(d, 'index.html'))) ?? kBuild;
export const kShots = path.join(kBuild, 'screenshots');
export const kLogs = path.join(kBuild, 'test-logs');
// The short form (scripts/test.sh) runs only the tests marked short.
export const kShort = process.env.TV_WEB_SHORT === '1';

export const env = { server: null, proxy: null, browser: null };

before(async () => {
  assert.ok(existsSync(path.join(kSite, 'index.html')), `no web build in ${kBuild}: run scripts/build-web.sh`);
  env.server = await serveBuild(kSite);
  env.proxy = await refusingProxy();
  env.browser = await launchBrowser(env.proxy.address);
});

after(async () => {
  await env.browser?.close();
  await env.server?.close();
  await env.proxy?.close();
});

// Options of a test that only the whole set runs.
export const fullOnly = { skip: kShort ? 'not in the short form' : false };

// Runs `body` with a fresh page of the game; whatever the body checks, the page must have logged
// no page error and no console error and tried no address off this machine.
export async function withGame(name, options, body) {
  const g = await GamePage.open(env.browser, env.server.origin, {
    viewport: kPhone,
    ...options,
    log: path.join(kLogs, `${name}.log`),
  });
  try {
    await body(g);
  } catch (e) {
    const problems = g.problems();
    if (problems.length) e.message += `\nthe page also reported:\n  ${problems.join('\n  ')}`;
    e.message += `\n(console of the page: ${g.logFile})`;
    throw e;
  } finally {
    await g.close();
  }
  assert.deepEqual(g.problems(), [], `${name}: the page reported problems (console in ${g.logFile})`);
}

// Headless Chromium's own services, which no flag of Chromium 156 turns off: its component
// updater and its account check. The proxy refuses them like everything else; they are only not
// counted against the game.
const kBrowserOwn = [
  /^CONNECT (update\.googleapis\.com|accounts\.google\.com|clients2\.google\.com):443$/,
  /^http:\/\/update\.googleapis\.com\/service\/update2\//,
  /^http:\/\/clients2\.google\.com\/time\//,
];

// The browser as a whole (service workers included) tried nothing else off this machine.
export function assertNothingOffMachine() {
  const tried = env.proxy.tried.filter((u) => !kBrowserOwn.some((r) => r.test(u)));
  assert.deepEqual(tried, [], 'the browser tried to reach addresses off this machine');
}
