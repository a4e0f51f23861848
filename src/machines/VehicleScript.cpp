/*
 * Takes a transport vehicle through its trip: drive out, stop, unload, turn round, drive home.
 * Start sets the wheels going and repeats CheckEnemy; once the front enemy unit is near, that
 * check halts the car and schedules DropSoldier, which starts the unloading coroutine and
 * schedules ReturnBack. The steps are chained by name, using the ops registered in the reflection
 * block. Die can cut in at any stage and cancels the scheduled steps.
 */
#include "machines/VehicleScript.h"

#include "battle/BattleState.h"
#include "battle/GameManager.h"
#include "combat/HealthBarScript.h"
#include "machines/CarParts.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Names.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "production/CreateManagerScript.h"
#include "settings/Side.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace tv {

TV_REFLECT(VehicleScript) {
    r.field("gorusmesafe", &VehicleScript::gorusmesafe);
    r.field("motorSpeed", &VehicleScript::motorSpeed);
    r.field("isBacking", &VehicleScript::isBacking);
    r.op("MoveOrder", &VehicleScript::MoveOrder);
    r.op("StopOrder", &VehicleScript::StopOrder);
    r.op("Die", &VehicleScript::Die);
    r.op("CheckEnemy", &VehicleScript::CheckEnemy);
    r.op("DropSoldier", &VehicleScript::DropSoldier);
    r.op("ReturnBack", &VehicleScript::ReturnBack);
    r.op("MoveCar", &VehicleScript::MoveCar);
    r.op("StopCar", &VehicleScript::StopCar);
    r.op("AddDust", &VehicleScript::AddDust);
    r.op("RemoveDust", &VehicleScript::RemoveDust);
    r.op("DropType1", &VehicleScript::DropType1);
    r.op("DropType2", &VehicleScript::DropType2);
    r.op("DropType3", &VehicleScript::DropType3);
    r.op("DropType4", &VehicleScript::DropType4);
    r.op("DropType5", &VehicleScript::DropType5);
}

namespace {

// An enemy vehicle drives left because its motor speed is negated, not because it is turned.
[[maybe_unused]] const bool kReversesDrive = [] {
    // The constant exists so that this registration runs during static initialisation. The
    // callback flips the sign, so running it twice on one vehicle would undo it.
    CreateManagerScript::SetDriveReversal(UnitKind::Vehicle, [](GameObject& unit, int) {
        if (auto* v = unit.GetComponent<VehicleScript>()) v->motorSpeed = -v->motorSpeed;
    });
    return true;
}();

}  // namespace

// The count tells drop how much of the six-slot array to use, and the slots beyond it stay 0.
// Series 1 fills two slots and has count 2.
VehicleScript::DropSeries VehicleScript::SeriesFor(int type) {
    switch (type) {
        case 1:
            return {{2, 2}, 2, -0.5f};
        case 2:
            return {{2, 2, 2}, 3, -0.5f};
        case 3:
            return {{2, 2, 3, 4}, 4, -0.7f};
        case 4:
            return {{2, 3, 4, 4, 5}, 5, -0.8f};
        case 5:
            return {{2, 3, 4, 4, 5, 6}, 6, -0.9f};
        default:
            return {};
    }
}

// Tried in rising order, so the lowest number found wins: a name holding both "type2" and "type4"
// gives 2.
int VehicleScript::TypeInName(const std::string& objectName) {
    for (int t = 1; t <= 5; ++t) {
        if (contains(objectName, "type" + std::to_string(t))) return t;
    }
    return 0;
}

// Types 3 and 5 have no line of their own and share the last offset with unknown names.
Vec2 VehicleScript::BurnOffset(const std::string& objectName) {
    if (contains(objectName, "vehicle_type1")) return {-1, 0.7f};
    if (contains(objectName, "vehicle_type2")) return {-1.2f, 0.85f};
    if (contains(objectName, "vehicle_type4")) return {-0.3f, 0.85f};
    return {-0.6f, 1.05f};
}

void VehicleScript::Start() {
    if (!isBacking) MoveCar();
    // The first check comes a second later, by which time isLeft has been set below.
    InvokeRepeating("CheckEnemy", 1, 1);
    isLeft = sideOf(gameObject()) == Side::Left;
    hbs = HealthBarScript::Of(gameObject());
    GameManager::UpdateCurrentPos(&gameObject());
    Destroy(gameObject(), kLifetime);
}

void VehicleScript::MoveCar() {
    // Outward the motors get the negated speed, -850 by default; ReturnBack passes the speed with
    // its sign unchanged to run them the other way.
    CarParts::SetMotors(gameObject(), -motorSpeed);
    AddDust();
}

void VehicleScript::StopCar() {
    CarParts::SetMotors(gameObject(), 0);
    RemoveDust();
}

void VehicleScript::AddDust() {
    CarParts::AddDust(gameObject());
}

void VehicleScript::RemoveDust() {
    CarParts::RemoveDust(gameObject());
}

// Move and stop orders count on the way out only, so they cannot disturb a vehicle that is driving
// home.
void VehicleScript::MoveOrder() {
    if (!isBacking) MoveCar();
}

void VehicleScript::StopOrder() {
    if (!isBacking) StopCar();
}

// Measures along x only. With no front unit, or one at exactly gorusmesafe, the vehicle drives on
// and the next check tries again.
void VehicleScript::CheckEnemy() {
    enem = frontUnit(isLeft ? Side::Right : Side::Left);
    GameObject* target = enem.get();
    if (!target) return;
    diff = std::abs(transform().position().x - target->transform().position().x);
    if (diff < gorusmesafe) {
        StopCar();
        Invoke("DropSoldier", 1);
        // Ends the repetition, so later checks cannot schedule a second unloading.
        CancelInvoke("CheckEnemy");
    }
}

void VehicleScript::DropSoldier() {
    switch (TypeInName(name())) {
        case 1:
            StartCoroutine(DropType1());
            break;
        case 2:
            StartCoroutine(DropType2());
            break;
        case 3:
            StartCoroutine(DropType3());
            break;
        case 4:
            StartCoroutine(DropType4());
            break;
        case 5:
            StartCoroutine(DropType5());
            break;
        default:
            break;
    }
    // The camera that follows a new unit lets go here; until the battle has one this is nothing.
    Invoke("ReturnBack", 4);
}

Task VehicleScript::DropType1() {
    return drop(1);
}
Task VehicleScript::DropType2() {
    return drop(2);
}
Task VehicleScript::DropType3() {
    return drop(3);
}
Task VehicleScript::DropType4() {
    return drop(4);
}
Task VehicleScript::DropType5() {
    return drop(5);
}

// The first squad leaves at once and the others after a gap each. The longest series has six
// squads and five gaps, 3.3 seconds, which fits into the 4 seconds before ReturnBack turns the
// vehicle.
Task VehicleScript::drop(int series) {
    const DropSeries s = SeriesFor(series);
    for (int i = 0; i < s.count; ++i) {
        if (i > 0) co_await WaitSeconds(kUnloadGap);
        // Looked up again for each squad, because time passes between them. Without a factory the
        // squad is skipped, but the loop and its gaps go on.
        GameObject* factory = world().FindWithTag("CreateManager");
        auto* create = factory ? factory->GetComponent<CreateManagerScript>() : nullptr;
        if (!create) continue;
        const Vec3 p = transform().position();
        const int soldierType = s.types[size_t(i)];
        EventLog::write("unload", &gameObject(), {{"soldierType", soldierType}});
        create->DropSoldier(isLeft, {p.x + s.offset, p.y, 0}, soldierType);
    }
}

void VehicleScript::ReturnBack() {
    transform().setEulerAngles({0, 180, 0});
    CarParts::MirrorAnchors(gameObject());
    CarParts::SetMotors(gameObject(), motorSpeed, false);
    // From here on MoveOrder and StopOrder do nothing.
    isBacking = true;
    AddDust();
    if (GameObject* arma = gameObject().find("Arma")) {
        Vec3 p = arma->transform().localPosition();
        // Half a turn about y also flips the depth of child objects; negating the local z keeps
        // this part on the same side in depth as before.
        p.z = -p.z;
        arma->transform().setLocalPosition(p);
    }
    EventLog::write("turn", &gameObject());
    // The delay grows with the time scale: 15 at scale 1, 30 at scale 2. The kLifetime limit set
    // in Start still applies.
    Destroy(gameObject(), 15 * Time::timeScale());
}

void VehicleScript::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag("bullet")) return;
    if (HealthBarScript* bar = hbs.get()) bar->Damage(int(kBulletDamage));
}

// Leaves a burning wreck. The cancelled calls would otherwise have it look for enemies, schedule
// an unloading or turn round.
void VehicleScript::Die() {
    const Vec3 burn = GetBurnPos();
    CarParts::AttachEffect(gameObject(), CarParts::kBurn, burn, 1.5f);
    CarParts::AttachEffect(gameObject(), CarParts::kImpact, burn, 1);
    CarParts::ShowWreck(gameObject());
    GameManager::DestroyObject(&gameObject());
    CancelInvoke("CheckEnemy");
    CancelInvoke("DropSoldier");
    CancelInvoke("ReturnBack");
    StopCar();
    // With the speed at 0, a later MoveOrder sets the motors to 0 as well.
    motorSpeed = 0;
}

Vec3 VehicleScript::GetBurnPos() const {
    const Vec2 o = BurnOffset(name());
    return transform().position() + Vec3{o.x, o.y, 0};
}

}  // namespace tv
