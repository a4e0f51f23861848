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

#include <string>
#include <unordered_map>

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

constexpr float kDefaultHealth = 100;
constexpr Vec3 kDefaultPosition{-0.2f, 2.06f, 100};
constexpr float kBarZ = 100;
constexpr Vec3 kBarScale{0.7f, 0.75f, 0.7f};
constexpr Color kLeftColor{0, 1, 0, 1};
constexpr Color kRightColor{1, 0, 0, 1};

struct UnitRow {
    float health;
    Vec2 barAt;
};

const std::unordered_map<std::string, UnitRow>& unitTable() {
    static const std::unordered_map<std::string, UnitRow> table = {
        {"vehicle_type1", {100, {-0.07f, 1.25f}}}, {"vehicle_type2", {120, {-0.07f, 1.68f}}},
        {"vehicle_type3", {130, {-0.07f, 1.42f}}}, {"vehicle_type4", {160, {-0.07f, 2.31f}}},
        {"vehicle_type5", {200, {-0.07f, 2.23f}}}, {"tank_type1", {480, {-0.1f, 1.08f}}},
        {"tank_type2", {500, {0, 1.08f}}},         {"tank_type3", {520, {0.09f, 1.17f}}},
        {"tank_type4", {540, {0.02f, 1.23f}}},     {"tank_type5", {560, {0, 1.18f}}},
        {"panzer_type1", {400, {-0.07f, 0.67f}}},  {"panzer_type2", {520, {0, 1.055f}}},
        {"panzer_type3", {440, {0.03f, 0.65f}}},   {"panzer_type4", {460, {0, 1.13f}}},
        {"panzer_type5", {480, {-0.21f, 0.9f}}},   {"ballistics_type1", {1000, {0, 0.8f}}},
        {"ballistics_type2", {1100, {0, 4}}},      {"ballistics_type3", {1200, {0, 2.8f}}},
        {"ballistics_type4", {1300, {0, 1.5f}}},   {"ballistics_type5", {1400, {0, 2.4f}}},
    };
    return table;
}

const UnitRow* rowFor(std::string_view unitName) {
    const auto& table = unitTable();
    auto it = table.find(HealthBarScript::WithoutClone(unitName));
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

std::string HealthBarScript::WithoutClone(std::string_view objectName) { return withoutClone(objectName); }

float HealthBarScript::HealthFor(std::string_view unitName) {
    const UnitRow* row = rowFor(unitName);
    return row ? row->health : kDefaultHealth;
}

Vec3 HealthBarScript::PositionFor(std::string_view unitName) {
    const UnitRow* row = rowFor(unitName);
    return row ? Vec3{row->barAt.x, row->barAt.y, kBarZ} : kDefaultPosition;
}

HealthBarScript* HealthBarScript::Of(const GameObject& unit) {
    for (GameObject* child : unit.children()) {
        if (child->name() != kChildName || child->destroying()) continue;
        if (auto* bar = child->GetComponent<HealthBarScript>()) return bar;
    }
    return nullptr;
}

void HealthBarScript::Start() {
    GameObject* unit = gameObject().parent();
    GetHealthValue();
    if (GameObject* fill = gameObject().find("Canvas/Image")) img = fill->GetComponent<Image>();
    TV_ASSERT(img, "health bar {} has no \"Canvas/Image\" with an Image", gameObject().name());
    Health = HealthVal;
    transform().setRotation(Quat{1, 0, 0, 0});
    ResetHealthBar(unit && SideOf(*unit) == Side::Left);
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

void HealthBarScript::Damage(int hitVal) {
    if (!img) {
        log::error("combat", "img değişkeni null. Healtbarscript st 5");
        return;
    }
    Health -= static_cast<float>(hitVal);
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
    const Side side = SideOf(*unit);
    if (side == Side::Left) {
        if (gm) gm->LeftLoss.push_back(unit->name());
    } else if (side == Side::Right) {
        if (gm) gm->RightLoss.push_back(unit->name());
    } else {
        log::warn("combat", "{} tag degeri icermiyor. Healtbarscript st 56", unit->name());
    }
    if (gm) gm->AddDestroyerUnit(unit->name(), unit->tag());
    const std::string killer = side == Side::None ? "none" : std::string(SideTag(Opposite(side)));
    EventLog::write("death", unit, {{"killer", killer}});
    unit->SendMessage("Die");
}

}  // namespace tv
