#pragma once
// Slides its object along +x with a speed that decays every physics step, once started by a
// bound control or an animation. The speed is not restored: once it has decayed the object stays.
#include "platform/core/Component.h"

namespace tv {

class ObjectMovement : public Behaviour {
    TV_COMPONENT(ObjectMovement, Behaviour)

public:
    float moveSpeed = 2;        // units per second
    float deceleration = 0.1f;  // speed lost per physics step
    bool isMoving = false;

    void FixedUpdate() override;

    void Move();
    void Stop();
};

}  // namespace tv
