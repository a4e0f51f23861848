#pragma once
// Dims the player's own flag in a list of flags.
#include "platform/core/Component.h"

namespace tv {

class MissionsCheckFlag : public Behaviour {
    TV_COMPONENT(MissionsCheckFlag, Behaviour)

public:
    void Start() override;
    void SetImageTransparency(float alpha);
};

}  // namespace tv
