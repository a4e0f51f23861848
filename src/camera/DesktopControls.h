#pragma once
// The battle's keyboard and mouse wheel, on the main camera: the wheel zooms between `minSize` and
// `maxSize` (and makes that the zoom a reset returns to), the arrow keys or A/D pan the view within
// the drag limits (ending any follow), and the keys 1 to 9 and 0 press the slots 1 to 10.
#include "platform/core/Component.h"

namespace tv {

class DesktopControls : public Behaviour {
    TV_COMPONENT(DesktopControls, Behaviour)

public:
    float minSize = 4;
    float maxSize = 6.5f;
    float wheelStep = 0.25f;  // zoom per notch of the wheel
    float panSpeed = 12;      // world units per second, real time, so a paused view still pans

    void Update() override;

    // The slot (1..10) a key presses, 0 for other keys.
    static int SlotForKey(int keyIndex);

private:
    void zoom();
    void pan();
    void slots();
    bool panning_ = false;
};

}  // namespace tv
