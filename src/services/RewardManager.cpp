#include "services/RewardManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "settings/GameSettings.h"

namespace tv {

namespace {

// The troops menu's claim; its receiver comes with the troops menu.
[[maybe_unused]] const MessageName getItem{"GetItem"};

}  // namespace

TV_REFLECT(RewardManager) {
    r.field("child1", &RewardManager::child1);
    r.field("child2", &RewardManager::child2);
    r.field("child3", &RewardManager::child3);
    r.field("child4", &RewardManager::child4);
    r.op("RewardedOdulAlindi", &RewardManager::RewardedOdulAlindi);
}

void RewardManager::Awake() {
    if (instance && instance.get() != this && !instance->gameObject().destroying()) {
        // Off at once, so that the tag still finds the first manager until this one is gone.
        gameObject().SetActive(false);
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
}

void RewardManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void RewardManager::RewardedOdulAlindi() {
    log::info("services", "Rewarded odul alindi");
    World& w = world();
    if (w.activeSceneName() == "TroopsScene") {
        if (GameObject* menu = w.FindWithTag("TroopsMenuObject")) {
            // The troops menu names the reward just before it asks for it.
            if (SettingsStore::GetInt("RewardType") == 1) menu->SendMessage("GetItem");
            SettingsStore::SetInt("RewardType", 0);
        }
    } else if (GameObject* bar = w.FindWithTag("LevelBarObject")) {
        bar->SendMessage("UpdateBar", false);
    }
    GameSettings::PlaySound("levelup");
}

}  // namespace tv
