#pragma once
// Hides the lock pictures "Button2" … "Button<rank>" over the slot frames the rank has opened.
#include "platform/core/Component.h"

namespace tv {

class LockButtonsScript : public Behaviour {
    TV_COMPONENT(LockButtonsScript, Behaviour)

public:
    void Start() override;
};

}  // namespace tv
