/*
 * Keeps a unit's health, shows it as an image fill and reports the unit's death once. Start takes
 * full health and bar position from the unit table by the parent's name, with defaults for names
 * the table lacks. Damage then lowers the health and, at zero, records the loss before telling the
 * unit to die. All of this goes through the parent, so the bar has to be attached to its unit
 * before Start runs.
 */
#include "combat/HealthBarScript.h"
#include "platform/core/Names.h"

#include "battle/GameManager.h"
#include "platform/core/Assert.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "settings/Side.h"
#include "settings/table/Units.h"

#include <string>

namespace tv {

TV_REFLECT(HealthBarScript) {
    r.field("HealthVal", &HealthBarScript::HealthVal);
    r.field("Health", &HealthBarScript::Health);
    r.field("img", &HealthBarScript::img);
    r.field("healthPos", &HealthBarScript::healthPos);
    r.field("fin", &HealthBarScript::fin);
    r.op("GetHealthValue", &HealthBarScript::GetHealthValue);
    r.op("ResetHealthBar", &HealthBarScript::ResetHealthBar);
    r.op("Damage", &HealthBarScript::Damage);
}

namespace {

constexpr float kBarZ = 100;
constexpr Vec3 kBarScale{0.7f, 0.75f, 0.7f};
constexpr Color kLeftColor{0, 1, 0, 1};
constexpr Color kRightColor{1, 0, 0, 1};

}  // namespace

std::string HealthBarScript::WithoutClone(std::string_view objectName) {
    return withoutClone(objectName);
}

float HealthBarScript::HealthFor(std::string_view unitName) {
    const UnitRow* row = findUnit(unitName);
    return row ? row->health : kUnitHealth;
}

Vec3 HealthBarScript::PositionFor(std::string_view unitName) {
    const UnitRow* row = findUnit(unitName);
    const Vec2 at = row ? row->healthBarAt : kHealthBarAt;
    return {at.x, at.y, kBarZ};
}

// A bar already being destroyed is skipped, so a replacement with the same name can be found.
HealthBarScript* HealthBarScript::Of(const GameObject& unit) {
    for (GameObject* child : unit.children()) {
        if (child->name() != kChildName || child->destroying()) continue;
        if (auto* bar = child->GetComponent<HealthBarScript>()) return bar;
    }
    return nullptr;
}

void HealthBarScript::Start() {
    GameObject* unit = gameObject().parent();
    // Must precede ResetHealthBar, which copies HealthVal into Health.
    GetHealthValue();
    if (GameObject* fill = gameObject().find("Canvas/Image")) img = fill->GetComponent<Image>();
    TV_ASSERT(img, "health bar {} has no \"Canvas/Image\" with an Image", gameObject().name());
    Health = HealthVal;
    transform().setRotation(Quat{1, 0, 0, 0});
    // Whatever is not on the left gets the right side's colour, a bar without a parent included.
    ResetHealthBar(unit && sideOf(*unit) == Side::Left);
    // Set while still attached, because the table's position is an offset from the unit.
    transform().setLocalPosition(GetHealthPosition(unit ? unit->name() : std::string()));
    // Set the scale with no parent in between, so the bar has one world size on every unit,
    // mirrored ones included.
    if (unit) {
        gameObject().setParent(nullptr, true);
        transform().setLocalScale(kBarScale);
        gameObject().setParent(unit, true);
    } else {
        transform().setLocalScale(kBarScale);
    }
}

void HealthBarScript::GetHealthValue() {
    GameObject* unit = gameObject().parent();
    HealthVal = HealthFor(unit ? unit->name() : std::string());
}

void HealthBarScript::ResetHealthBar(bool isLeft) {
    transform().setRotation(Quat{1, 0, 0, 0});
    if (GameObject* fill = gameObject().find("Canvas/Image")) img = fill->GetComponent<Image>();
    Health = HealthVal;
    if (!img) return;
    img->setFillAmount(1);
    img->color = isLeft ? kLeftColor : kRightColor;
}

Vec3 HealthBarScript::GetHealthPosition(const std::string& parentname) {
    healthPos = PositionFor(parentname);
    return healthPos;
}

// Without an image the whole hit is dropped and Health stays as it was.
void HealthBarScript::Damage(int hitVal) {
    if (!img) {
        log::error("combat", "img değişkeni null. Healtbarscript st 5");
        return;
    }
    Health -= static_cast<float>(hitVal);
    // 100 full health and a hit of 30 give 70 / 100 = 0.7; the test avoids dividing by a full
    // health of 0.
    img->setFillAmount(HealthVal != 0 ? Health / HealthVal : 0);
    if (Health > 0 || fin) return;

    GameObject* unit = gameObject().parent();
    if (!unit) {
        log::warn("combat", "transform.parent null. Healtbarscript st 28");
        return;
    }
    // Marked before the unit hears of it, so a hit that arrives while it dies finds the bar done.
    fin = true;
    GameManager* gm = GameManager::instance.get();
    const Side side = sideOf(*unit);
    if (side == Side::Left) {
        if (gm) gm->LeftLoss.push_back(unit->name());
    } else if (side == Side::Right) {
        if (gm) gm->RightLoss.push_back(unit->name());
    } else {
        log::warn("combat", "{} tag degeri icermiyor. Healtbarscript st 56", unit->name());
    }
    if (gm) gm->AddDestroyerUnit(unit->name(), unit->tag());
    // The killer is taken to be the other side, not whoever fired, so a unit caught in its own
    // side's blast is still credited to the enemy.
    const std::string killer = side == Side::None ? "none" : std::string(sideTag(opposite(side)));
    EventLog::write("death", unit, {{"killer", killer}});
    // Comes last because a soldier answers by destroying itself, and the lines above still read
    // the unit's name and tag.
    unit->SendMessage("Die");
}

}  // namespace tv
