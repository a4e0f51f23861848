#include "combat/FlagScript.h"

#include "battle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace tv {

TV_REFLECT(FlagScript) {
    r.field("gameFinish", &FlagScript::gameFinish);
    r.field("owner", &FlagScript::owner);
}

void FlagScript::OnTriggerEnter2D(Collider2D& other) {
    GameObject& unit = other.gameObject();
    if (gameFinish || unit.name().find("soldier") == std::string::npos) return;
    GameManager* gm = GameManager::instance.get();
    if (gameObject().CompareTag("rightflag") && unit.CompareTag("left")) {
        gameFinish = true;
        if (gm) gm->GameOver(true);
    } else if (gameObject().CompareTag("leftflag") && unit.CompareTag("right")) {
        gameFinish = true;
        if (gm) gm->GameOver(false);
    }
}

}  // namespace tv
