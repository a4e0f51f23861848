/*
 * Turns a count of tagged objects into the fill of two bars. The repeating CalculatePowers only
 * sets goals and texts, through SetFillAmount; Update then slides the shown fills towards those
 * goals frame by frame. The sliding and the texts come from the powerbar functions that
 * PowerScript also uses.
 */
#include "power/PoweBarScript.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "power/PowerScript.h"
#include "settings/Side.h"

#include <limits>

namespace tv {

TV_REFLECT(PoweBarScript) {
    r.field("powerBarLeft", &PoweBarScript::powerBarLeft);
    r.field("powerBarRight", &PoweBarScript::powerBarRight);
    r.field("textValLeft", &PoweBarScript::textValLeft);
    r.field("textValRight", &PoweBarScript::textValRight);
    r.field("fillSpeed", &PoweBarScript::fillSpeed);
    r.op("CalculatePowers", &PoweBarScript::CalculatePowers);
}

void PoweBarScript::Start() {
    InvokeRepeating("CalculatePowers", 0, kPeriod);
}

void PoweBarScript::Update() {
    // At the default fillSpeed of 0.5 even a full swing from 0 to 1 takes 2 s, so it fits within
    // one kPeriod.
    powerbar::moveFill(currentFillAmountLeft, targetFillAmountLeft, fillSpeed, powerBarLeft.get());
    powerbar::moveFill(currentFillAmountRight, targetFillAmountRight, fillSpeed, powerBarRight.get());
}

void PoweBarScript::CalculatePowers() {
    const auto left = world().FindGameObjectsWithTag(sideTag(Side::Left));
    const auto right = world().FindGameObjectsWithTag(sideTag(Side::Right));
    leftObjects.assign(left.begin(), left.end());
    rightObjects.assign(right.begin(), right.end());
    leftCount = static_cast<int>(left.size());
    rightCount = static_cast<int>(right.size());
    totalCount = leftCount + rightCount;
    // With nothing on the field both shares are undefined and the bar keeps its last state.
    constexpr float undefined = std::numeric_limits<float>::quiet_NaN();
    // The cast keeps this from being an integer division: 3 left and 1 right give 0.75 and 0.25.
    // With a total of 0 the NaN makes setGoals return early.
    aPercentage = totalCount > 0 ? static_cast<float>(leftCount) / totalCount : undefined;
    bPercentage = totalCount > 0 ? static_cast<float>(rightCount) / totalCount : undefined;
    SetFillAmount(aPercentage, bPercentage);
}

void PoweBarScript::SetFillAmount(float a, float b) {
    powerbar::setGoals(a, b, targetFillAmountLeft, targetFillAmountRight, textValLeft.get(),
                       textValRight.get());
}

}  // namespace tv
