/*
 * Moves the object along x in physics steps while isMoving is set, losing speed as it goes; Stop
 * pauses it, and Move resumes with whatever speed is left.
 */
#include "effects/ObjectMovement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace tv {

TV_REFLECT(ObjectMovement) {
    r.field("moveSpeed", &ObjectMovement::moveSpeed);
    r.field("deceleration", &ObjectMovement::deceleration);
    r.field("isMoving", &ObjectMovement::isMoving);
    r.op("Move", &ObjectMovement::Move);
    r.op("Stop", &ObjectMovement::Stop);
}

void ObjectMovement::Move() {
    isMoving = true;
}

void ObjectMovement::Stop() {
    isMoving = false;
}

void ObjectMovement::FixedUpdate() {
    if (!isMoving) return;
    Vec3 p = transform().position();
    p.x += moveSpeed * Time::fixedDeltaTime();
    transform().setPosition(p);
    // With the defaults the speed runs 2, 1.9, 1.8 and reaches zero after about 20 steps.
    moveSpeed = std::max(moveSpeed - deceleration, 0.0f);
}

}  // namespace tv
