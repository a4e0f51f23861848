#pragma once
// Greys out the level markers below it that lie beyond the player's progress; each marker is
// named by its level.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace tv {

class RewardImagesScript : public Behaviour {
    TV_COMPONENT(RewardImagesScript, Behaviour)

public:
    Color greenColor{1, 1, 1, 1};
    Color grayColor{0.54901963f, 0.54901963f, 0.54901963f, 1};

    void OnEnable() override;
};

}  // namespace tv
