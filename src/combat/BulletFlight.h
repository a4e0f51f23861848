#pragma once
// The flight of a plain bullet or a shell that no shooter pushes: straight along its own right
// direction, per physics step, and gone after its lifetime, so that a bullet that hits nothing
// leaves the battle (and the guns' bullet cap) instead of flying on forever.
#include "platform/core/Component.h"

namespace tv {

class BulletFlight : public Behaviour {
    TV_COMPONENT(BulletFlight, Behaviour)

public:
    float speed = 0;     // world units per second; 0: it only ages
    float lifetime = 2;  // seconds of game time; 0 or less: it stays

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace tv
