// From the page's load to the main menu: offline, through the connection probe on the local
// server, and from the service worker's cache with the network gone.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { env, fullOnly, withGame } from './lib/suite.mjs';

describe('loading', () => {
  test('the loading scene reaches the main menu offline', async () => {
    await withGame('loading-offline', {}, async (g) => {
      await g.goto(['--offline', '--scene', 'LoadingScene']);
      const first = await g.waitFor('state', (a) => a && a.frame >= 1, { what: 'the first frame' });
      assert.equal(first.answer.scene, 'LoadingScene');
      const menu = await g.waitForScene('LoginScene', 60_000);
      assert.ok(menu.at > first.at);
      // A new player's main menu opens with the first-start chooser over it.
      const chooser = await g.waitFor('object Canvas/PanelChooseCountry', (a) => a && a.shown, { timeout: 10_000 });
      assert.ok(chooser.answer.rect[2] > 0);
      const missions = await g.query('object Canvas/Menu/ButtonMissions');
      assert.ok(missions.found, 'the main menu has its missions button');
      // Only the build's own files were asked for: no probe, no remote switches.
      const asked = [...env.server.hits.keys()];
      assert.ok(asked.includes('/index.html'), `asked for ${asked.join(', ')}`);
      assert.ok(asked.every((p) => !p.includes('probe') && !p.includes('config')), `asked for ${asked.join(', ')}`);
    });
  });

  // The probe and the remote switches go through the browser's fetch to the game's own service
  // addresses. Those are off this machine: the test answers them in the browser, or lets them fail
  // as with no network at all.
  const isService = (url) => url.startsWith('https://');
  const probeCases = [
    { name: 'an answering probe opens the main menu', answer: { status: 204 }, scene: 'LoginScene' },
    { name: 'an error status from the probe opens the no-connection screen', answer: { status: 503 }, scene: 'NoInternetScene' },
    { name: 'no network opens the no-connection screen', answer: null, scene: 'NoInternetScene' },
  ];
  for (const c of probeCases) {
    test(c.name, fullOnly, async () => {
      await withGame(`loading-probe-${c.answer?.status ?? 'none'}`, {}, async (g) => {
        if (c.answer?.status >= 400) g.expectedConsole.push(new RegExp(`status of ${c.answer.status}`));
        if (c.answer) {
          g.answers.push({ match: (u) => isService(u) && u.includes('switches'), status: 200, body: '{}' });
          g.answers.push({ match: isService, ...c.answer });
        } else {
          g.refusals.push(isService);
          g.expectedConsole.push(/net::ERR_INTERNET_DISCONNECTED/);
        }
        await g.goto(['--scene', 'LoadingScene']);
        await g.waitForScene(c.scene, 60_000);
        const asked = c.answer ? g.answered : g.refused;
        assert.ok(asked.some((u) => !u.includes('switches')), `the probe was asked for: ${asked.join(', ')}`);
        assert.ok(asked.some((u) => u.includes('switches')), `the remote switches were asked for: ${asked.join(', ')}`);
      });
    });
  }

  test('once loaded, the game starts again with the network gone', fullOnly, async () => {
    await withGame('loading-offline-reload', {}, async (g) => {
      await g.goto(['--offline', '--scene', 'LoadingScene']);
      await g.waitForScene('LoginScene', 60_000);
      // The service worker has the game's files once it controls the page.
      const controlled = await g.page.evaluate(() => {
        const sw = navigator.serviceWorker;
        const control = sw.controller
          ? Promise.resolve(true)
          : new Promise((r) => sw.addEventListener('controllerchange', () => r(true), { once: true }));
        return Promise.race([control, new Promise((r) => setTimeout(() => r(false), 20_000))]);
      });
      assert.ok(controlled, 'a service worker controls the page within 20 s of the main menu');
      // The server goes away, as the network does; the game must start from what the page keeps.
      env.server.setDown(true);
      try {
        await g.reload();
        await g.waitForScene('LoginScene', 60_000);
      } finally {
        env.server.setDown(false);
      }
    });
  });
});
