#include "menus/LockButtonsScript.h"

#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

#include <string>

namespace tv {

TV_REFLECT(LockButtonsScript) {}

void LockButtonsScript::Start() {
    const int rank = SettingsStore::GetInt("PlayerRank");
    for (int i = 2; i <= rank && i <= 10; ++i) {
        // Below this object first, so another "Button2" elsewhere in the scene is left alone.
        const std::string name = "Button" + std::to_string(i);
        GameObject* lock = gameObject().find(name);
        if (!lock) lock = world().Find(name);
        if (lock) lock->SetActive(false);
    }
}

}  // namespace tv
