#pragma once
// The straight flight of a rocket along its right direction, per physics step; its BombScript
// makes it explode. A rocket that hits nothing goes after 5 seconds.
#include "platform/core/Component.h"

namespace tv {

class RocketScript : public Behaviour {
    TV_COMPONENT(RocketScript, Behaviour)

public:
    static constexpr float kLifetime = 5;
    static constexpr float kLoudBelowY = 3;  // launched from the ground: the launch is heard

    float speed = 0;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace tv
