#pragma once
// A plain follower with its own target, stepped after every other per-frame update.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace tv {

class CameraFocusTarget : public Behaviour {
    TV_COMPONENT(CameraFocusTarget, Behaviour)

public:
    Ref<GameObject> target;
    float smoothSpeed = 0.125f;
    Vec3 offset{0, 0, 0};
    Vec3 desiredPosition{0, 0, 0};
    Vec3 smoothedPosition{0, 0, 0};

    void LateUpdate() override;
};

}  // namespace tv
