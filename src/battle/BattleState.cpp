/*
 * Forwards reads and writes of battle-wide state to the live GameManager. The instance is looked
 * up on each call and not kept, so a controller that has gone or been replaced is noticed at once.
 */
#include "battle/BattleState.h"

#include "battle/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "settings/Side.h"

namespace tv {

bool battleOver() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->gameOver;
}

bool enemyHalted() {
    const GameManager* gm = GameManager::instance.get();
    return gm && (gm->gameOver || gm->enemyStop);
}

float enemyPower() {
    const GameManager* gm = GameManager::instance.get();
    return gm ? gm->rightPower : 0;
}

void holdEnemy(bool hold) {
    // With no controller the request is dropped, not kept for the next one.
    if (GameManager* gm = GameManager::instance.get()) gm->enemyStop = hold;
}

void publishEnemyPower(float power) {
    if (GameManager* gm = GameManager::instance.get()) gm->rightPower = power;
}

GameObject* frontUnit(Side side) {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return nullptr;
    if (side == Side::Left) return gm->LeftTarget.get();
    if (side == Side::Right) return gm->RightTarget.get();
    // A side that is neither left nor right has no front unit.
    return nullptr;
}

void setLayerTree(GameObject* go, std::string_view layerName) {
    if (!go) return;
    go->setLayer(layerName);
    // Recursion covers children at any depth; a null `go` ends it at once.
    for (GameObject* child : go->children()) setLayerTree(child, layerName);
}

}  // namespace tv
