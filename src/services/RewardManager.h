#pragma once
// The reward handler behind GameSettings::ShowRewardedAds: grants a claimed reward at once. Lives
// for the whole run (tag "AdsManager"); copies in scenes visited later remove themselves.
#include "platform/core/Component.h"

namespace tv {

class RewardManager : public Behaviour {
    TV_COMPONENT(RewardManager, Behaviour)

public:
    static inline Ref<RewardManager> instance;

    // Scene content only: the reward path does not use them.
    Ref<GameObject> child1, child2, child3, child4;

    void Awake() override;
    void OnDestroy() override;

    // Decides what the reward is from the active scene and the stored "RewardType".
    void RewardedOdulAlindi();
};

}  // namespace tv
