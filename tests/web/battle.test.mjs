// A level-1 battle played with a finger: the mission chosen and the army deployed by taps until
// the battle ends, read back from the game's event log.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fullOnly, kShots, withGame } from './lib/suite.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe('battle', () => {
  test('a level-1 battle played by taps to its end', fullOnly, async () => {
    await withGame('battle-taps', {}, async (g) => {
      await g.goto(['--offline', '--seed', '7', '--scene', 'MissionsScene', '--set', 'Slot1=Soldier_Type1']);
      await g.waitForScene('MissionsScene');
      await g.query('record-events');
      await g.tapWhenReady('LevelButton1');
      await g.tapWhenReady('ButtonPlay');
      await g.waitForScene('MainScene', 30_000);

      // Tap the slot whenever it can be pressed, as a player does, and once the first soldiers are
      // out, the green arrow of the base they hold at; until the result panel opens.
      let taps = 0;
      let sentOn = false;
      const deadline = Date.now() + 300_000;
      for (;;) {
        const panel = await g.query('object Canvas/PanelGameOver');
        if (panel.found && panel.shown) break;
        assert.ok(Date.now() < deadline, `no end of the battle after ${taps} taps (${JSON.stringify(await g.query('state'))})`);
        if (await g.tapObject('Canvas/Slots/Slot1')) taps++;
        await sleep(200);
        if (!sentOn && taps >= 3) sentOn = await g.tapObject('ButtonPlayStop');
        await sleep(200);
      }
      assert.ok(sentOn, "the base's green arrow was tapped");
      const { lines } = await g.query('events 0');
      const spawns = lines.filter((l) => l.event === 'spawn' && l.side === 'left');
      const end = lines.filter((l) => l.event === 'end');
      assert.ok(taps > 0 && spawns.length > 0, `${taps} taps, ${spawns.length} of the player's units`);
      assert.equal(end.length, 1, 'the battle ends once');
      assert.equal(end[0].result, 'victory');
      assert.equal((await g.query('key LastLevel')).value, '2');
      await g.screenshot(path.join(kShots, 'battle-end-915x412.png'));

      await g.tapWhenReady('ButtonClaim');
      await g.tapWhenReady('Canvas/PanelGameOver/ButtonNext');
      await g.waitForScene('MissionsScene', 15_000);
    });
  });
});
