/*
 * Keeps a power pool for each side and shows both as bars. IncreasePower, on a repeating timer,
 * and PowerDown, on demand, change the pools and pass the new shares through SetFillAmount to the
 * goals; Update slides the shown fills after them. Awake settles which component is the instance,
 * and Start arms the timer for that one alone.
 */
#include "power/PowerScript.h"

#include "battle/BattleState.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace tv {

TV_REFLECT(PowerScript) {
    r.field("powerBarLeft", &PowerScript::powerBarLeft);
    r.field("powerBarRight", &PowerScript::powerBarRight);
    r.field("textValLeft", &PowerScript::textValLeft);
    r.field("textValRight", &PowerScript::textValRight);
    r.field("fillSpeed", &PowerScript::fillSpeed);
    r.field("disableImage", &PowerScript::disableImage);
    r.op("IncreasePower", &PowerScript::IncreasePower);
}

namespace powerbar {

std::string percentText(float fraction) {
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return fmt::format("{}", static_cast<long>(std::nearbyint(fraction * 100.0f)));
}

// The texts jump to the new value at once, while the bars only get a goal that moveFill approaches
// over the next frames.
void setGoals(float a, float b, float& goalLeft, float& goalRight, Text* textLeft, Text* textRight) {
    if (std::isnan(a) || std::isnan(b)) return;
    goalLeft = a;
    goalRight = b;
    if (textLeft) textLeft->text = percentText(a);
    if (textRight) textRight->text = percentText(b);
}

void moveFill(float& current, float target, float speed, Image* bar) {
    if (current == target) return;
    const float step = speed * Time::deltaTime();
    // The last step lands exactly on the target, so the fill cannot swing around it and the
    // equality test above ends the movement. At speed 0.5 and a 0.02 s frame the step is 0.01, and
    // a gap of 0.004 closes at once.
    if (std::fabs(target - current) <= step) {
        current = target;
    } else {
        current += target > current ? step : -step;
    }
    if (bar) bar->setFillAmount(current);
}

}  // namespace powerbar

void PowerScript::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void PowerScript::Start() {
    if (instance.get() != this) return;  // a second economy, already on its way out
    colorBlue = GameSettings::GetColor("#4EB5FF");
    colorRed = Color{1, 0, 0, 1};
    InvokeRepeating("IncreasePower", kFirstTick, kTickPeriod);
}

void PowerScript::Update() {
    powerbar::moveFill(currentFillAmountLeft, targetFillAmountLeft, fillSpeed, powerBarLeft.get());
    powerbar::moveFill(currentFillAmountRight, targetFillAmountRight, fillSpeed, powerBarRight.get());
}

void PowerScript::IncreasePower() {
    // One point a tick: the 20 points of a deployment take 20 ticks, or 9 s, to come back.
    if (leftCount < kMaximum) leftCount += 1;
    if (rightCount < kMaximum) rightCount += 1;
    totalCount = 100;
    aPercentage = leftCount / 100;
    bPercentage = rightCount / 100;
    SetFillAmount(aPercentage, bPercentage);

    // Exactly kCost still pays, as in PowerDown: 19 counts as short, 20 does not. disableImage
    // follows the left pool alone.
    const bool leftShort = leftCount < kCost;
    if (disableImage) disableImage->SetActive(leftShort);
    if (powerBarLeft) powerBarLeft->color = leftShort ? colorRed : colorBlue;
    if (powerBarRight) powerBarRight->color = rightCount < kCost ? colorRed : colorBlue;

    publishEnemyPower(rightCount);
}

bool PowerScript::PowerDown(const std::string& /*typeName*/, bool isLeft) {
    // A reference, so the test and the charge below act on the same side's pool. A pool of 20 pays
    // and is left at 0.
    float& pool = isLeft ? leftCount : rightCount;
    if (pool < kCost) return false;
    pool -= kCost;
    totalCount = 100;
    aPercentage = leftCount / 100;
    bPercentage = rightCount / 100;
    SetFillAmount(aPercentage, bPercentage);
    // Colours, the indicator and the enemy's mirrored power follow at the next tick.
    return true;
}

void PowerScript::SetFillAmount(float a, float b) {
    powerbar::setGoals(a, b, targetFillAmountLeft, targetFillAmountRight, textValLeft.get(),
                       textValRight.get());
}

}  // namespace tv
