/*
 * Reads a one-shot request from the settings store when the battle starts and carries it out a
 * second later through the live GameManager. Start keeps the request in mode_, since the key is
 * gone by the time Rehearse runs.
 */
#include "battle/BattleRehearsal.h"

#include "battle/GameManager.h"
#include "platform/store/SettingsStore.h"
#include "settings/Side.h"

namespace tv {

void BattleRehearsal::Start() {
    if (!SettingsStore::HasKey(kKey)) return;
    mode_ = SettingsStore::GetString(kKey);
    SettingsStore::DeleteKey(kKey);
    // Any other value has used up its key by now and schedules nothing.
    if (mode_ == "pause" || mode_ == "victory" || mode_ == "defeat") Invoke("Rehearse", 1);
}

void BattleRehearsal::Rehearse() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (mode_ == "pause") {
        gm->PauseGame();
        return;
    }
    const char* enemyLosses[] = {"soldier_type1(Clone)",   "soldier_type1(Clone)", "soldier_type3(Clone)",
                                 "vehicle_type2(Clone)",   "panzer_type1(Clone)",  "tank_type3(Clone)",
                                 "helicopter_type2(Clone)"};
    const char* playerLosses[] = {"soldier_type1(Clone)", "soldier_type2(Clone)", "vehicle_type1(Clone)"};
    // Losses are filed by the tag of the side that lost the unit, so the enemy's list goes with
    // the right side.
    const std::string enemy(sideTag(Side::Right)), player(sideTag(Side::Left));
    for (const char* name : enemyLosses) gm->AddDestroyerUnit(name, enemy);
    for (const char* name : playerLosses) gm->AddDestroyerUnit(name, player);
    // A look at the panel, not a win: the player's campaign must not move on.
    gm->rehearsed = true;
    // Only "victory" and "defeat" get this far, so false here means defeat.
    gm->GameOver(mode_ == "victory");
}

TV_REFLECT(BattleRehearsal) {
    r.op("Rehearse", &BattleRehearsal::Rehearse);
}

}  // namespace tv
