/*
 * Runs a button's click actions, with pointer clicks and calls from code sharing one check.
 */
#include "platform/ui/Button.h"

namespace tv {

TV_REFLECT(Button) {
    r.field("onClick", &Button::onClick);
    r.op("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace tv
