/*
 * Sets its own object's visibility once, at start, from the stored flag.
 */
#include "menus/CheckNew.h"

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"

namespace tv {

TV_REFLECT(CheckNew) {}

void CheckNew::Start() {
    gameObject().SetActive(SettingsStore::GetInt("NewItem") == 1);
}

}  // namespace tv
