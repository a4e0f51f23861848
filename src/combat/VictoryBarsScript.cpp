/*
 * Measures how far the left side's front unit has come and shows it as a fill from 0 to 1. A
 * repeating call recomputes the target every three seconds, while Update creeps the shown fill
 * towards it frame by frame. Update also holds or releases the enemy when the bar becomes full or
 * stops being full. The target is a fraction of flagMesafe, so Start settles that distance before
 * the first repeat, three seconds later.
 */
#include "combat/VictoryBarsScript.h"

#include "battle/BattleState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "settings/Side.h"

#include <algorithm>
#include <cmath>

namespace tv {

TV_REFLECT(VictoryBarsScript) {
    r.field("LeftBar", &VictoryBarsScript::LeftBar);
    r.field("RightBar", &VictoryBarsScript::RightBar);
    r.field("targetFillAmountLeft", &VictoryBarsScript::targetFillAmountLeft);
    r.field("currentFillAmountLeft", &VictoryBarsScript::currentFillAmountLeft);
    r.field("fillSpeed", &VictoryBarsScript::fillSpeed);
    r.field("enemyStop", &VictoryBarsScript::enemyStop);
    r.field("mapSize", &VictoryBarsScript::mapSize);
    r.field("flagMesafe", &VictoryBarsScript::flagMesafe);
    r.op("UpdateTargetAmount", &VictoryBarsScript::UpdateTargetAmount);
}

float VictoryBarsScript::FlagDistanceFor(int size) {
    switch (size) {
        case 4:
            return 62;
        case 5:
            return 73;
        case 6:
            return 90;
        default:
            return 60;
    }
}

void VictoryBarsScript::Start() {
    InvokeRepeating("UpdateTargetAmount", 3, 3);
    // The map manager lays one base per ground piece, so its piece count is the number of bases.
    // (This folder cannot see the map manager's class; the bases are what it laid.)
    if (world().FindWithTag("MapManager")) {
        const size_t bases = world().FindGameObjectsWithTag("basepref").size();
        // With no bases found, mapSize keeps its configured value.
        if (bases > 0) mapSize = int(bases);
    }
    flagMesafe = FlagDistanceFor(mapSize);
}

void VictoryBarsScript::UpdateTargetAmount() {
    GameObject* front = frontUnit(Side::Left);
    // Before the map is known there is no distance to measure against.
    if (!front || flagMesafe <= 0) {
        targetFillAmountLeft = 0;
        return;
    }
    // On a map of size 4, a front unit at x = 31 gives 31 / 62 = 0.5; a negative x gives 0.
    targetFillAmountLeft = std::clamp(front->transform().position().x / flagMesafe, 0.0f, 1.0f);
}

void VictoryBarsScript::Update() {
    Image* bar = LeftBar.get();
    if (currentFillAmountLeft != targetFillAmountLeft) {
        const float step = fillSpeed * Time::deltaTime();
        // The last step lands exactly on the target; otherwise the fill would hover around it and
        // the exact comparison with 1 below could miss a full bar.
        if (std::abs(targetFillAmountLeft - currentFillAmountLeft) <= step) {
            currentFillAmountLeft = targetFillAmountLeft;
        } else {
            currentFillAmountLeft += targetFillAmountLeft > currentFillAmountLeft ? step : -step;
        }
        if (bar) bar->setFillAmount(currentFillAmountLeft);
    }
    if (!bar) return;
    // enemyStop remembers the last order, so holdEnemy runs on a change and not on every frame.
    if (bar->fillAmount() == 1 && !enemyStop) {
        enemyStop = true;
        holdEnemy(true);
    } else if (bar->fillAmount() != 1 && enemyStop) {
        enemyStop = false;
        holdEnemy(false);
    }
}

}  // namespace tv
