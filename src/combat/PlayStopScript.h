#pragma once
// The player's go/hold button of a base: on hold the player's infantry waits at the base's left
// stop point; on go it is sent on at once and again every five seconds.
#include "platform/core/Component.h"

namespace tv {

class Button;

class PlayStopScript : public Behaviour {
    TV_COMPONENT(PlayStopScript, Behaviour)

public:
    Ref<Button> button;
    bool isOpen = false;  // false: hold, true: go
    Ref<GameObject> baseObject;

    void Start() override;

    void OnButtonClick();
    void ToggleState();
    void OrderRun();
};

}  // namespace tv
