#pragma once
// A second drag control that keeps the grabbed world point under the pointer. Without a follow it
// moves the camera only strictly between the map's first and last ground piece; a drag beyond
// either end leaves the camera where it is.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace tv {

class DragCamScript : public Behaviour {
    TV_COMPONENT(DragCamScript, Behaviour)

public:
    Vec3 Origin{0, 0, 0};
    Vec3 Diference{0, 0, 0};
    Vec3 newpos{0, 0, 0};
    float leftpos = 0;
    float rightpos = 0;

    void Start() override;
    void LateUpdate() override;

private:
    bool dragging_ = false;  // the press began on the battlefield
};

}  // namespace tv
