/*
 * Start stores the button's size and listens for clicks; a press on an interactable button shrinks
 * it and schedules the return to that size.
 */
#include "menus/ButtonPressEffect.h"

#include "battle/GameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace tv {

TV_REFLECT(ButtonPressEffect) {
    r.op("RestoreButtonSize", &ButtonPressEffect::RestoreButtonSize);
    r.op("OnButtonPressed", &ButtonPressEffect::OnButtonPressed);
}

void ButtonPressEffect::Start() {
    button = gameObject().GetComponent<Button>();
    if (!button) {
        log::error("menus", "ButtonPressEffect scripti bir Button nesnesine bağlı değil!");
        return;
    }
    defaultScale = gameObject().transform().localScale();
    // The listener is held by the button, so it keeps a Ref and tests it before the call instead
    // of relying on a raw pointer.
    button->onClick.AddListener([self = Ref<ButtonPressEffect>(this)] {
        if (self) self->OnButtonPressed();
    });
}

void ButtonPressEffect::OnPointerDown(PointerEventData& /*eventData*/) {
    if (!button || !button->IsInteractable()) return;
    // Scaled from the stored size, so quick repeated presses do not shrink it further.
    gameObject().transform().setLocalScale(defaultScale * 0.9f);
    Invoke("RestoreButtonSize", 0.2f);
    if (GameManager* gm = GameManager::instance.get()) gm->CreateButtonSound();
}

void ButtonPressEffect::RestoreButtonSize() {
    gameObject().transform().setLocalScale(defaultScale);
}

void ButtonPressEffect::OnButtonPressed() {}

}  // namespace tv
