// Headless Chromium through the DevTools protocol (puppeteer-core), in a phone's viewport with
// touch, on a page of the web build that may reach nothing but the local server.
import puppeteer from 'puppeteer-core';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

// Debian's chromium package: its program itself, not the /usr/bin/chromium wrapper, whose
// /etc/chromium.d defaults turn on remote extension updates and Google's API keys, that is, calls
// to addresses off this machine.
export const kChromium =
  process.env.TV_CHROMIUM || ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((f) => existsSync(f));

// A phone held sideways: 915x412 at one CSS pixel a device pixel, and a 2400x1080 screen at a
// device pixel ratio of 3 (800x360 CSS pixels).
export const kPhone = { width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
export const kPhoneDpr3 = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

export async function launchBrowser(proxyAddress) {
  const args = [
    // Everything that is not this machine goes to the refusing proxy (loopback bypasses it).
    `--proxy-server=http://${proxyAddress}`,
    // The browser's own calls home: update checks, network time, sign-in, safe browsing.
    '--no-first-run',
    '--no-default-browser-check',
    '--no-pings',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-domain-reliability',
    '--disable-sync',
    '--disable-client-side-phishing-detection',
    '--disable-default-apps',
    '--metrics-recording-only',
    '--allow-browser-signin=false',
    '--disable-features=NetworkTimeServiceQuerying,OptimizationHints,Translate,MediaRouter,' +
      'CertificateTransparencyComponentUpdater,AutofillServerCommunication,SafeBrowsing',
    // WebGL on SwiftShader, asked for by name so Chromium does not warn about falling back to it.
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium's sandbox needs user namespaces, which a root shell in a container does not have.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args,
    protocolTimeout: 120_000,
  });
}

const kFlags = new Set(['--offline', '--autoplay', '--stats']);

export function addressOf(args) {
  const q = new URLSearchParams();
  for (let i = 0; i < args.length; i++) {
    const a = args[i];
    if (!a.startsWith('--')) throw new Error(`'${a}' is not an option`);
    if (kFlags.has(a)) q.append(a.slice(2), '');
    else q.append(a.slice(2), args[++i]);
  }
  const s = q.toString().replace(/=(&|$)/g, '$1');
  return s ? '?' + s : '';
}

// One page of the game in a fresh browser context (its own IndexedDB, caches and service
// workers). Collects page errors, console errors and every request to anywhere but `origin`.
export class GamePage {
  static async open(browser, origin, { viewport = kPhone, log = null } = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const g = new GamePage(context, page, origin, log);
    await page.setViewport(viewport);
    await page.setRequestInterception(true);
    page.on('request', (req) => {
      const url = req.url();
      if (url.startsWith(origin + '/') || url.startsWith('data:') || url.startsWith('blob:')) {
        req.continue();
        return;
      }
      // An address off this machine is never reached: a test may answer it here, or expect the
      // game to try it and see it fail; anything else fails the test.
      const answer = g.answers.find((a) => a.match(url));
      if (answer) {
        g.answered.push(`${req.method()} ${url}`);
        const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*', 'Access-Control-Allow-Methods': 'GET' };
        if (req.method() === 'OPTIONS') req.respond({ status: 204, headers: cors });
        else req.respond({ status: answer.status, headers: { ...cors, 'Content-Type': 'application/json' }, body: answer.body ?? '' });
        return;
      }
      if (g.refusals.some((m) => m(url))) g.refused.push(url);
      else g.offsite.push(url);
      req.abort('internetdisconnected');
    });
    page.on('pageerror', (e) => g.errors.push(`page error: ${e.message}`));
    page.on('console', (msg) => {
      const text = msg.text();
      g.console.push(`${msg.type()}: ${text}`);
      if (msg.type() === 'error' && !g.expectedConsole.some((r) => r.test(text))) g.errors.push(`console error: ${text}`);
    });
    // Error answers of the page's own server; those a test makes up for other addresses are its own.
    page.on('response', (r) => {
      if (r.status() >= 400 && r.url().startsWith(origin + '/')) g.errors.push(`HTTP ${r.status()} for ${r.url()}`);
    });
    return g;
  }

  constructor(context, page, origin, log) {
    this.context = context;
    this.page = page;
    this.origin = origin;
    this.logFile = log;
    this.errors = [];
    this.offsite = [];
    // Answers made up for addresses off this machine ({ match(url), status, body }), and matchers
    // of those the test expects to be tried and fail, with what was asked of each.
    this.answers = [];
    this.answered = [];
    this.refusals = [];
    this.refused = [];
    // Console errors the browser itself prints for what a test made fail on purpose.
    this.expectedConsole = [];
    this.console = [];
  }

  // The game's page with options in its address, written as on the command line: the page
  // (web/index.html) takes ?offline&seed=7&scene=MainScene&set=Slot1=Soldier_Type1.
  async goto(args = []) {
    await this.page.goto(`${this.origin}/index.html${addressOf(args)}`, { waitUntil: 'load', timeout: 120_000 });
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load', timeout: 120_000 });
  }

  // The game's answer to a test query (src/app/BrowserTestHooks.cpp), null before the game runs.
  async query(q) {
    return this.page.evaluate((q) => (globalThis.tvTestQuery ? globalThis.tvTestQuery(q) : null), q);
  }

  // Polls `q` each animation frame inside the page until `predicate(answer)` holds; returns the
  // answer and the page's clock (ms since the navigation began) at that frame.
  async waitFor(q, predicate, { timeout = 60_000, what = q } = {}) {
    try {
      const handle = await this.page.waitForFunction(
        (q, src) => {
          if (!globalThis.tvTestQuery) return false;
          const a = globalThis.tvTestQuery(q);
          // eslint-disable-next-line no-new-func
          return new Function('a', `return (${src})(a)`)(a) ? { answer: a, at: performance.now() } : false;
        },
        { polling: 'raf', timeout },
        q,
        predicate.toString(),
      );
      return handle.jsonValue();
    } catch (e) {
      const last = await this.query(q).catch(() => null);
      const state = await this.query('state').catch(() => null);
      throw new Error(`${what}: not reached in ${timeout / 1000} s (last answer ${JSON.stringify(last)}, ` +
        `state ${JSON.stringify(state)}): ${e.message}`);
    }
  }

  async waitForScene(name, timeout = 60_000) {
    return this.waitFor('state', new Function('a', `return a && a.scene === ${JSON.stringify(name)}`),
      { timeout, what: `scene '${name}'` });
  }

  // CSS pixels of the page for a point of the game's drawing surface (pixels from its bottom left).
  async toPage(x, y) {
    return this.page.evaluate((x, y) => {
      const canvas = document.querySelector('canvas');
      const r = canvas.getBoundingClientRect();
      const [w, h] = globalThis.tvTestQuery('state').screen;
      return { x: r.left + (x / w) * r.width, y: r.top + ((h - y) / h) * r.height };
    }, x, y);
  }

  // A finger's tap in the middle of a shown control; false when it is not shown or not pressable.
  async tapObject(name) {
    const o = await this.query(`object ${name}`);
    if (!o || !o.found || !o.shown || o.interactable === false || !o.rect || o.rect[2] <= 0) return false;
    const [x, y, w, h] = o.rect;
    const p = await this.toPage(x + w / 2, y + h / 2);
    await this.page.touchscreen.tap(p.x, p.y);
    return true;
  }

  async tapWhenReady(name, timeout = 20_000) {
    await this.waitFor(`object ${name}`, (a) => a && a.found && a.shown && a.interactable !== false && a.rect && a.rect[2] > 0,
      { timeout, what: `control '${name}'` });
    // One more frame, so that a control shown just now has been laid out.
    await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    if (!(await this.tapObject(name))) throw new Error(`control '${name}' went away before the tap`);
  }

  async screenshot(file) {
    mkdirSync(path.dirname(file), { recursive: true });
    await this.page.screenshot({ path: file });
  }

  // The errors, off-machine requests and console of the page so far, as one report.
  problems() {
    return [...this.errors, ...this.offsite.map((u) => `request off this machine: ${u}`)];
  }

  async close() {
    if (this.logFile) {
      mkdirSync(path.dirname(this.logFile), { recursive: true });
      writeFileSync(this.logFile, this.console.join('\n') + '\n');
    }
    await this.context.close();
  }
}
