/*
 * Ends the battle once when an enemy soldier touches a home flag.
 */
#include "combat/FlagScript.h"

#include "battle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "settings/Side.h"

namespace tv {

TV_REFLECT(FlagScript) {
    r.field("gameFinish", &FlagScript::gameFinish);
    r.field("owner", &FlagScript::owner);
}

void FlagScript::OnTriggerEnter2D(Collider2D& other) {
    GameObject& unit = other.gameObject();
    if (gameFinish || unit.name().find("soldier") == std::string::npos) return;
    const Side home = sideOfHomeFlag(gameObject().tag());
    if (home == Side::None || sideOf(unit) != opposite(home)) return;
    // Set before the call, so further contacts return early.
    gameFinish = true;
    // True means the right flag was touched, by a left soldier.
    if (GameManager* gm = GameManager::instance.get()) gm->GameOver(home == Side::Right);
}

}  // namespace tv
