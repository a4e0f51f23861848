#include "settings/GameSettings.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tv {

// By tag and operation name: the manager belongs to the services, which build on the settings.
void GameSettings::ShowRewardedAds() {
    World* world = World::currentOrNull();
    GameObject* manager = world ? world->FindWithTag("AdsManager") : nullptr;
    if (manager) manager->SendMessage("RewardedOdulAlindi");
}

}  // namespace tv
