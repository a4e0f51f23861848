/*
 * Switches its object off after two checks, the stored level in Awake and the tag of the topmost
 * ancestor in Start; nothing here switches it back on.
 */
#include "menus/MainTutorialActive.h"

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"

namespace tv {

TV_REFLECT(MainTutorialActive) {}

void MainTutorialActive::Awake() {
    if (SettingsStore::GetInt("ActiveLevel") != 1) gameObject().SetActive(false);
}

void MainTutorialActive::Start() {
    GameObject* root = GetRootParent(&gameObject());
    if (root && root->CompareTag("lastmap")) gameObject().SetActive(false);
}

// An object without a parent is its own root; null gives null.
GameObject* MainTutorialActive::GetRootParent(GameObject* obj) {
    if (!obj) return nullptr;
    while (obj->parent()) obj = obj->parent();
    return obj;
}

}  // namespace tv
