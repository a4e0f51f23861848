#pragma once
// A hand grenade: three seconds after it starts it damages every unit within 1.8 (both sides),
// leaves its explosion and hides itself.
#include "platform/core/Component.h"

namespace tv {

class GrenadeScript : public Behaviour {
    TV_COMPONENT(GrenadeScript, Behaviour)

public:
    static constexpr float kRadius = 1.8f;
    static constexpr int kDamage = 100;
    static constexpr float kFuse = 3;

    void Start() override;
    void Explode();
};

}  // namespace tv
