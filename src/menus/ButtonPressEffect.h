#pragma once
// A press shrinks its button to 90 % for 0.2 s and plays the button sound.
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/ui/EventSystem.h"

namespace tv {

class Button;

class ButtonPressEffect : public Behaviour, public IPointerDownHandler {
    TV_COMPONENT(ButtonPressEffect, Behaviour)

public:
    Ref<Button> button;
    Vec3 defaultScale{1, 1, 1};

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void RestoreButtonSize();
    void OnButtonPressed();
};

}  // namespace tv
