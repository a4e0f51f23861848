// The settings store lives in IndexedDB: what a player chose is still there after a reload.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { withGame } from './lib/suite.mjs';

describe('store', () => {
  test('a country chosen at the first start survives a reload', async () => {
    await withGame('store-reload', {}, async (g) => {
      await g.goto(['--offline', '--scene', 'LoginScene']);
      await g.waitForScene('LoginScene');
      assert.equal((await g.query('key PlayerFlag')).value, 'EmptyFlag');
      await g.tapWhenReady('Canvas/PanelChooseCountry/Window/DropdownChoose');
      await g.tapWhenReady('Item 3: American_Samoa');
      await g.waitFor('key PlayerFlag', (a) => a.value === 'American_Samoa', { timeout: 5_000 });
      await g.tapWhenReady('Canvas/PanelChooseCountry/Window/ButtonChooseDone');
      await g.waitFor('object Canvas/PanelChooseCountry', (a) => !a.shown, { timeout: 5_000, what: 'the chooser closing' });
      const step = (await g.query('key TutorialStep')).value;

      await g.reload();
      await g.waitForScene('LoginScene');
      assert.equal((await g.query('key PlayerFlag')).value, 'American_Samoa');
      assert.equal((await g.query('key TutorialStep')).value, step);
      // A player who has chosen is not asked again.
      const chooser = await g.query('object Canvas/PanelChooseCountry');
      assert.ok(!chooser.shown, 'the chooser stays closed after the reload');
    });
  });
});
