#include "power/FillButtonScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "settings/GameSettings.h"

namespace tv {

TV_REFLECT(FillButtonScript) {}

void FillButtonScript::tintIcon(Button& button, const char* hex) {
    GameObject* icon = button.gameObject().find("ImageSquare");
    Image* image = icon ? icon->GetComponent<Image>() : nullptr;
    if (image) image->color = GameSettings::GetColor(hex);
}

void FillButtonScript::FillButton(Button* btnImage, float fillDuration) {
    if (!btnImage) return;
    // One cool-down per button: a second one replaces the first instead of filling twice as fast.
    if (coolingDown_) StopCoroutine(sequence_);
    tintIcon(*btnImage, kCoolingColor);
    btnImage->setInteractable(false);
    buttonImage = btnImage->gameObject().GetComponent<Image>();
    // A duration of zero or less is over at once; dividing by it would leave the button disabled.
    fillSpeed = fillDuration > 0 ? 1 / fillDuration : 0;
    if (buttonImage) buttonImage->setFillAmount(fillDuration > 0 ? 0 : 1);
    button_ = btnImage;
    coolingDown_ = true;
    sequence_ = StartCoroutine(Fill());
}

void FillButtonScript::OnEnable() {
    if (!coolingDown_) return;
    StopCoroutine(sequence_);  // still running when only this behaviour was switched off
    sequence_ = StartCoroutine(Fill());
}

Task FillButtonScript::Fill() {
    float f = buttonImage ? buttonImage->fillAmount() : 1;
    for (;;) {
        // An image that is gone cannot show the fill: the button is released rather than kept
        // disabled for good.
        if (f >= 1 || !buttonImage) {
            if (button_) {
                tintIcon(*button_, kReadyColor);
                button_->setInteractable(true);
            }
            coolingDown_ = false;
            co_return;
        }
        f += fillSpeed * Time::deltaTime();
        buttonImage->setFillAmount(f);
        co_await NextFrame();
    }
}

}  // namespace tv
