// The main menu and a battle as a phone shows them, at 915x412 and at 2400x1080 (a device pixel
// ratio of 3), written to build-web/screenshots. Each must show a drawn picture, not an empty
// canvas: past the GPU's largest texture nothing would draw at all.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { kPhone, kPhoneDpr3 } from './lib/browser.mjs';
import { decodePng, pictureSummary } from './lib/png.mjs';
import { fullOnly, kShots, withGame } from './lib/suite.mjs';

const screens = [
  { viewport: kPhone, size: '915x412', short: false },
  { viewport: kPhoneDpr3, size: '2400x1080', short: true },
];

function assertDrawn(file, width, height) {
  const png = decodePng(readFileSync(file));
  assert.equal(`${png.width}x${png.height}`, `${width}x${height}`, file);
  const s = pictureSummary(png);
  assert.ok(s.colours >= 12 && s.varied >= 0.2, `${file} looks empty: ${JSON.stringify(s)}`);
}

async function canvasFacts(g) {
  return g.page.evaluate(() => {
    const c = document.querySelector('canvas');
    const gl = c.getContext('webgl2') || c.getContext('webgl');
    const r = c.getBoundingClientRect();
    return {
      buffer: [c.width, c.height],
      css: [r.width, r.height],
      maxTexture: gl ? gl.getParameter(gl.MAX_TEXTURE_SIZE) : 0,
      viewport: [innerWidth, innerHeight],
    };
  });
}

describe('screenshots', () => {
  for (const s of screens) {
    const [w, h] = s.size.split('x').map(Number);
    test(`the main menu and a battle at ${s.size}`, s.short ? {} : fullOnly, async () => {
      await withGame(`screenshots-${s.size}`, { viewport: s.viewport }, async (g) => {
        await g.goto(['--offline', '--scene', 'LoginScene']);
        await g.waitForScene('LoginScene');
        await g.waitFor('object Canvas/PanelChooseCountry', (a) => a && a.shown, { timeout: 10_000 });
        // Two frames for the layout of the chooser's first frame.
        await g.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const facts = await canvasFacts(g);
        // The canvas fills the page, and its drawing buffer fits the GPU's largest texture.
        assert.deepEqual(facts.css, facts.viewport);
        assert.ok(facts.buffer[0] <= facts.maxTexture && facts.buffer[1] <= facts.maxTexture, JSON.stringify(facts));
        const state = await g.query('state');
        assert.deepEqual(state.screen, facts.buffer, 'the game draws into the whole buffer');
        const menu = path.join(kShots, `menu-${s.size}.png`);
        await g.screenshot(menu);
        assertDrawn(menu, w, h);

        await g.goto(['--offline', '--seed', '7', '--scene', 'MainScene', '--autoplay',
          '--set', 'ActiveLevel=6', '--set', 'Slot1=Soldier_Type1', '--set', 'Slot2=Soldier_Type2']);
        await g.waitFor('state', (a) => a && a.scene === 'MainScene' && a.time >= 20, { timeout: 60_000, what: '20 s of battle' });
        const battle = path.join(kShots, `battle-${s.size}.png`);
        await g.screenshot(battle);
        assertDrawn(battle, w, h);
      });
    });
  }
});
