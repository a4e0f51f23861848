#pragma once
// What the battle controller's camera operations ask of the follower on the main camera. The
// follower lives in a library above the battle, so it registers itself here when it wakes.
#include "platform/core/Object.h"

namespace tv {

class Component;
class GameObject;

class CameraRig {
public:
    virtual ~CameraRig() = default;
    virtual void FollowCam(GameObject* tr) = 0;
    virtual void clearTarget() = 0;
    virtual void setOffsetX(float x) = 0;
    virtual void resetOffset() = 0;

    // The live follower, or null once it is gone.
    static CameraRig* live();
    static void setLive(Component* rig);
};

}  // namespace tv
