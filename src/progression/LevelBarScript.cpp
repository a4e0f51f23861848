/*
 * Shows experience as a bar with a caption and moves the bar to a new value over time. UpdateBar
 * settles the new totals at once and then starts a coroutine, which only animates the display
 * towards them. Each widget is optional, and the totals are kept without them.
 */
#include "progression/LevelBarScript.h"

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tv {

TV_REFLECT(LevelBarScript) {
    r.field("LevelBar", &LevelBarScript::LevelBar);
    r.field("LevelBarValue", &LevelBarScript::LevelBarValue);
    r.field("ExpText", &LevelBarScript::ExpText);
    r.field("ExpValue", &LevelBarScript::ExpValue);
    r.field("MaxExpValue", &LevelBarScript::MaxExpValue);
    r.field("ExistingExp", &LevelBarScript::ExistingExp);
    r.field("FillSpeed", &LevelBarScript::FillSpeed);
    r.op("UpdateBarValues", &LevelBarScript::UpdateBarValues);
    r.op("UpdateBar", &LevelBarScript::UpdateBar);
}

// These values replace whatever the scene set for the two fields, and the bar opens at 1000 / 2000
// = 0.5.
void LevelBarScript::Start() {
    MaxExpValue = 2000;
    ExistingExp = 1000;
    UpdateBarValues();
}

void LevelBarScript::UpdateBarValues() {
    if (LevelBar && MaxExpValue > 0) LevelBar->setFillAmount(float(ExistingExp) / float(MaxExpValue));
    if (LevelBarValue) LevelBarValue->text = fmt::format("{} / {}", ExistingExp, MaxExpValue);
}

void LevelBarScript::UpdateBar(int expIncrease) {
    ExpValue += expIncrease;
    int base = ExistingExp;
    if (ExpValue >= MaxExpValue && MaxExpValue > 0) {
        // At least once; a requirement of 0 would never end.
        do {
            ExpValue -= MaxExpValue;
        } while (ExpValue >= MaxExpValue);
        base = 0;
    }
    ExistingExp = base + expIncrease;
    // Starting from the fill on screen avoids a jump when the bar has not yet reached its last
    // target.
    const float current = LevelBar ? LevelBar->fillAmount() : 0;
    const float target = MaxExpValue > 0 ? float(ExistingExp) / float(MaxExpValue) : 0;
    StartCoroutine(FillBarOverTime(current, target, FillSpeed));
}

// Interpolates linearly, one step a frame. From 0.5 to 0.75 in 0.5 seconds, at 0.25 seconds the
// fill is 0.625 and the caption 1250 of 2000. With a duration of 0 the loop is skipped, so nothing
// is divided by it.
Task LevelBarScript::FillBarOverTime(float currentFill, float targetFill, float fillSpeed) {
    float elapsed = 0;
    while (elapsed < fillSpeed) {
        const float fill =
            currentFill + std::clamp(elapsed / fillSpeed, 0.0f, 1.0f) * (targetFill - currentFill);
        if (LevelBar) LevelBar->setFillAmount(fill);
        const int v = int(std::ceil(fill * float(MaxExpValue)));
        if (LevelBarValue) LevelBarValue->text = fmt::format("{} / {}", v, MaxExpValue);
        if (ExpText) ExpText->text = std::to_string(v);
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    // The last pass through the loop falls short of the target, so the exact fill and the whole
    // totals are set here.
    if (LevelBar) LevelBar->setFillAmount(targetFill);
    if (LevelBarValue) LevelBarValue->text = fmt::format("{} / {}", ExistingExp, MaxExpValue);
    if (ExpText) ExpText->text = std::to_string(ExistingExp);
}

}  // namespace tv
