// The web build's figures: the size of the .wasm and of the asset package (raw and gzip), the
// time from the page's load to the first frame and to the main menu on the local server, and the
// frame time of a busy battle in a phone's viewport beside the desktop build's --stats of the same
// battle headless. Prints them and writes build-web/figures.json.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { GamePage, kPhone, launchBrowser } from './lib/browser.mjs';
import { refusingProxy, serveBuild } from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const build = path.resolve(process.env.TV_WEB_BUILD || path.join(repo, 'build-web'));
const site = [build, path.join(build, 'site')].find((d) => existsSync(path.join(d, 'index.html'))) ?? build;
const desktop = process.env.TV_DESKTOP_BIN || path.join(repo, 'build/src/app/tarvek-front');
const battleSeconds = Number(process.env.TV_FIGURES_SECONDS || 60);
const battleArgs = ['--offline', '--seed', '7', '--autoplay', '--scene', 'MainScene',
  '--set', 'ActiveLevel=6', '--set', 'Slot1=Soldier_Type1', '--set', 'Slot2=Soldier_Type2'];

const mib = (n) => +(n / 1048576).toFixed(2);

function sizes() {
  const out = {};
  for (const f of readdirSync(site)) {
    if (!/\.(wasm|data|js)$/.test(f)) continue;
    const file = path.join(site, f);
    if (!statSync(file).isFile()) continue;
    const raw = readFileSync(file);
    out[f] = { rawMiB: mib(raw.length), gzipMiB: mib(gzipSync(raw, { level: 9 }).length) };
  }
  return out;
}

function percentile(sorted, p) {
  if (!sorted.length) return 0;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function summary(ms) {
  const s = [...ms].sort((a, b) => a - b);
  const mean = s.reduce((a, b) => a + b, 0) / (s.length || 1);
  return { frames: s.length, mean: +mean.toFixed(2), p50: +percentile(s, 50).toFixed(2), p99: +percentile(s, 99).toFixed(2), worst: +(s.at(-1) ?? 0).toFixed(2) };
}

async function loadTimes(browser, origin, runs = 3) {
  const out = [];
  for (let i = 0; i < runs; i++) {
    const g = await GamePage.open(browser, origin, { viewport: kPhone });
    try {
      await g.goto(['--offline', '--scene', 'LoadingScene']);
      const first = await g.waitFor('state', (a) => a && a.frame >= 1, { what: 'the first frame' });
      const menu = await g.waitForScene('LoginScene');
      const load = await g.page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
      out.push({ loadEvent: Math.round(load), firstFrame: Math.round(first.at), mainMenu: Math.round(menu.at) });
    } finally {
      await g.close();
    }
  }
  return out;
}

async function browserBattle(browser, origin) {
  const g = await GamePage.open(browser, origin, { viewport: kPhone });
  try {
    await g.goto(battleArgs);
    await g.waitFor('state', (a) => a && a.scene === 'MainScene' && a.frame > 10, { what: 'the battle' });
    const heapBefore = await g.page.evaluate(() => globalThis.Module?.HEAP8?.length ?? 0);
    // The browser's own frame intervals, beside the game's work a frame from its statistics.
    const intervals = await g.page.evaluate((seconds) => new Promise((resolve) => {
      const times = [];
      let last = performance.now();
      const end = last + seconds * 1000;
      const tick = (now) => {
        times.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(tick);
        else resolve(times);
      };
      requestAnimationFrame(tick);
    }), battleSeconds);
    const state = await g.query('state');
    const heapAfter = await g.page.evaluate(() => globalThis.Module?.HEAP8?.length ?? 0);
    return {
      gameTime: +state.time.toFixed(2),
      gameOver: !!state.gameOver,
      gameWork: state.frames,
      animationFrames: summary(intervals),
      heapMiB: [mib(heapBefore), mib(heapAfter)],
      problems: g.problems(),
    };
  } finally {
    await g.close();
  }
}

function desktopBattle(seconds) {
  if (!existsSync(desktop)) return { missing: desktop };
  const data = mkdtempSync(path.join(os.tmpdir(), 'tv-figures-'));
  try {
    const out = execFileSync(desktop, ['--headless', '--stats', '--seconds', String(seconds), '--data-dir', data,
      ...battleArgs], { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
    // "stats: frame 0.216 ms mean, 0.179 p50, 0.513 p99, 2.502 worst (2277 frames); ..."
    const m = out.match(/frame ([\d.]+) ms mean, ([\d.]+) p50, ([\d.]+) p99, ([\d.]+) worst/);
    return m ? { mean: +m[1], p50: +m[2], p99: +m[3], worst: +m[4], seconds } : { output: out.slice(-400) };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

const server = await serveBuild(site);
const proxy = await refusingProxy();
const browser = await launchBrowser(proxy.address);
let figures;
try {
  const loads = await loadTimes(browser, server.origin);
  const battle = await browserBattle(browser, server.origin);
  figures = {
    chromium: await browser.version(),
    sizes: sizes(),
    loadMs: loads,
    browserBattle: battle,
    desktopBattle: desktopBattle(battle.gameTime),
    offMachineTries: proxy.tried,
  };
} finally {
  await browser.close();
  await server.close();
  await proxy.close();
}
writeFileSync(path.join(build, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(JSON.stringify(figures, null, 2));
