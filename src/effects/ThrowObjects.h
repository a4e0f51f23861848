#pragma once
// One debris fragment: launched once in a random upward direction, removed after a while.
#include "platform/core/Component.h"

namespace tv {

class ThrowObjects : public Behaviour {
    TV_COMPONENT(ThrowObjects, Behaviour)

public:
    static constexpr float kLifetime = 5;  // × the time scale, in game time

    float minSpeed = 5;
    float maxSpeed = 10;

    void Start() override;
};

}  // namespace tv
