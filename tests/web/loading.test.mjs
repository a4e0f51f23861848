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

  // The probe and the remote switches go through the browser's fetch to the addresses given.
  const probeCases = [
    { name: 'an answering probe opens the main menu', status: 204, scene: 'LoginScene' },
    { name: 'a failing probe opens the no-connection screen', status: 503, scene: 'NoInternetScene' },
  ];
  for (const c of probeCases) {
    test(c.name, fullOnly, async () => {
      const probe = `/probe-${c.status}`;
      const config = `/config-${c.status}`;
      env.routes[probe] = (req, res) => res.writeHead(c.status).end();
      env.routes[config] = (req, res) =>
        res.writeHead(200, { 'Content-Type': 'application/json' }).end('{}');
      const before = env.server.hits.get(probe) ?? 0;
      await withGame(`loading-probe-${c.status}`, {}, async (g) => {
        const origin = env.server.origin;
        await g.goto(['--scene', 'LoadingScene', '--probe-url', origin + probe, '--remote-config-url', origin + config]);
        await g.waitForScene(c.scene, 60_000);
        assert.ok((env.server.hits.get(probe) ?? 0) > before, 'the probe reached the local server');
        assert.ok((env.server.hits.get(config) ?? 0) > 0, 'the remote switches were asked for');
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
