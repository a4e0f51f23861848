#pragma once
// The battle camera's follower, on the main camera: each physics step it slides the camera along x
// towards the followed unit. `FollowCam` starts a follow (raising the view for the heavy air and
// missile types), `StopFollowCam` ends it and resets the view through the battle controller.
// By name: "FollowCam" with the object, "StopFollowCam", "ZeroFollowOffset" (the heavy rocket
// strike), sent to the object tagged "MainCamera".
#include "battle/CameraRig.h"
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace tv {

class CameraFollow : public Behaviour, public CameraRig {
    TV_COMPONENT(CameraFollow, Behaviour)

public:
    static inline Ref<CameraFollow> instance;

    Ref<GameObject> target;
    float smoothSpeed = 0.125f;
    Vec3 offset{0, 0, 0};
    Vec3 desiredPosition{0, 0, 0};
    Vec3 smoothedPosition{0, 0, 0};

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void FollowCam(GameObject* tr) override;
    void StopFollowCam();
    // The battle controller's zoom, also answered here so that either object takes it by name.
    void CameraResize(float size, float offset);

    void clearTarget() override { target = nullptr; }
    void setOffsetX(float x) override { offset.x = x; }
    void resetOffset() override { offset = Vec3{0, 0, 0}; }

    // How much FollowCam raises the view for a unit of this name (0 for most).
    static float RaiseFor(const std::string& unitName);
};

// One step of a follower: the goal is the target's x plus the offset's x at the follower's own
// height and depth, and the new position covers `smoothSpeed` (0..1) of the way there.
Vec3 followStep(Vec3 position, Vec3 targetPosition, Vec3 offset, float smoothSpeed, Vec3& desired);

}  // namespace tv
