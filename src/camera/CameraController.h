#pragma once
// A smoothed pan by mouse: while the primary button is held, the object eases along x against the
// mouse's horizontal movement with a critically damped spring.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace tv {

class CameraController : public Behaviour {
    TV_COMPONENT(CameraController, Behaviour)

public:
    float moveSpeed = 10;
    float smoothTime = 0.3f;
    Vec3 velocity{0, 0, 0};

    void Update() override;
};

// A critically damped spring from `current` towards `goal` (no speed limit); `velocity` is its
// state between calls.
Vec3 SmoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace tv
