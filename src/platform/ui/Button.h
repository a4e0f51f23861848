#pragma once
// A pressable control: a press and release on it runs its click actions, unless it is not
// interactable. The control is already the selected element when they run.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace tv {

class Button : public Selectable, public IPointerClickHandler {
    TV_COMPONENT(Button, Selectable)

public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it from code, as a press would (nothing when not interactable).
    void Press();
};

}  // namespace tv
