/*
 * Schedules a launcher's work at start: the type found in its name picks a row of times, and each
 * time becomes a delayed call of FireRocket or DropRocket. The rocket that leaves the rack and the
 * one that falls on the target are separate objects, linked only by the timetable. Bullet hits go
 * to the health bar, while Die cancels the launches still due and arranges the removal.
 */
#include "machines/BallisticScript.h"

#include "battle/GameManager.h"
#include "combat/HealthBarScript.h"
#include "machines/TargetScript.h"
#include "platform/assets/Assets.h"
#include "platform/core/EventLog.h"
#include "platform/core/Names.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "production/StrikeCamera.h"
#include "settings/Side.h"

#include <array>

namespace tv {

TV_REFLECT(BallisticScript) {
    r.field("rocketname", &BallisticScript::rocketname);
    r.field("fark", &BallisticScript::fark);
    r.op("FireRocket", &BallisticScript::FireRocket);
    r.op("DropRocket", &BallisticScript::DropRocket);
    r.op("DestroyAfterWhile", &BallisticScript::DestroyAfterWhile);
    r.op("Die", &BallisticScript::Die);
}

namespace {

constexpr const char* kRockets = "Prefabs/Bombs/";
constexpr const char* kBurn = "Prefabs/Explotions/VehicleBurnEffect";
const Color kWreckTint{0.33f, 0.3f, 0.28f, 1};

// Rows stand in type order, so type n is at index n - 1. The last two types have a strike but no
// launches.
const std::array<BallisticScript::Timetable, 5>& timetables() {
    static const std::array<BallisticScript::Timetable, 5> t = {{
        {"Rocket1", {2.3f}, {4.9f}},
        {"Rocket2", {2.3f, 3.3f, 4.3f}, {5.6f, 6.6f, 7.6f}},
        {"Rocket3", {5.3f, 7.3f, 9.3f}, {10.6f, 11.6f, 12.6f}},
        {"Rocket4", {}, {16}},
        {"Rocket5", {}, {24}},
    }};
    return t;
}

// The lowest matching number wins, so a name holding "type12" counts as 1; 0 means nothing
// matched.
int typeOf(const std::string& name) {
    for (int t = 1; t <= 5; ++t) {
        if (contains(name, "type" + std::to_string(t))) return t;
    }
    return 0;
}

}  // namespace

const BallisticScript::Timetable& BallisticScript::TimetableFor(const std::string& launcherName) {
    const int t = typeOf(launcherName);
    return timetables()[size_t(t == 0 ? 0 : t - 1)];
}

Vec2 BallisticScript::BurnOffset(const std::string& launcherName) {
    struct Row {
        const char* fragment;
        Vec2 offset;
    };
    static constexpr Row kRows[] = {{"ballistics_type1", {-0.8f, 0.1f}},
                                    {"ballistics_type2", {-0.8f, 0.9f}},
                                    {"ballistics_type3", {-0.8f, 0.8f}},
                                    {"ballistics_type4", {1, 1.8f}},
                                    {"ballistics_type5", {1.7f, 1.3f}}};
    for (const Row& row : kRows) {
        if (contains(launcherName, row.fragment)) return row.offset;
    }
    return {-0.6f, 1.05f};
}

bool BallisticScript::isLeft() const {
    return sideOf(gameObject()) == Side::Left;
}

// Looks for the digit anywhere in rocketname. Heavy rockets come straight down on the target, the
// others slant in from the side.
bool BallisticScript::heavy() const {
    return contains(rocketname, "4") || contains(rocketname, "5");
}

void BallisticScript::Start() {
    point = world().Find("Point");
    const std::string& name = gameObject().name();
    const Timetable& table = TimetableFor(name);
    // An unrecognised name borrows the times of type 1 but keeps the rocketname it already had.
    if (typeOf(name) != 0) rocketname = table.rocket;
    for (float at : table.launches) Invoke("FireRocket", at);
    for (float at : table.strikes) Invoke("DropRocket", at);
    // The enemy's light racks fire the other way. The truck's mirroring already turns the rack
    // on screen, so the half turn goes to the rockets it fires rather than to the rack.
    mirrorLaunch_ = !isLeft() && !contains(name, "type4") && !contains(name, "type5");
    // Without a health bar child at this moment hbs stays empty, and bullets then do no damage.
    if (GameObject* bar = gameObject().find("HealthBar(Clone)")) hbs = bar->GetComponent<HealthBarScript>();
}

void BallisticScript::FireRocket() {
    GameObject* gun = gameObject().find("Gun");
    GameObject* rocket = Assets::LoadPrefab(kRockets + rocketname);
    if (gun && rocket) {
        const Vec3 at = gun->transform().position();
        const Quat turn = gun->transform().rotation();
        // The half turn stands on the left of the product, so it is applied about the world's y
        // axis after the gun's own rotation.
        const Quat rot = mirrorLaunch_ ? Transform::quatFromEuler({0, 180, 0}) * turn : turn;
        GameObject& copy = world().Instantiate(*rocket, {at.x + fark, at.y, 0}, rot);
        GameManager::SetLayer(&copy, isLeft() ? "bombleft" : "bombright");
        EventLog::write("rocket", &copy, {{"by", gameObject().name()}, {"from", tag()}});
    }
    if (isLeft()) StrikeCamera::StopFollowCam();
    // Each launch moves the next one along the rack: starting from 0, three rockets leave at x
    // offsets 0, 0.2 and 0.4.
    fark += 0.2f;
}

void BallisticScript::DropRocket() {
    Vec3 at{0, 0, 0};
    float turn = 0;
    if (isLeft()) {
        if (heavy()) {
            const Vec2 fire = TargetScript::instance ? TargetScript::instance->firePos : Vec2{0, 0};
            at = {fire.x, fire.y + kStrikeHeight, 0};
            turn = -90;
            StrikeCamera::ZeroFollowOffset();
        } else {
            const Vec3 p = point ? point->transform().position() : Vec3{0, 0, 0};
            // The start lies about as far left of the point as above it, so the straight line
            // between them falls at 45 degrees, matching turn. For a point at x = 10 the start is
            // between -13.2 and -6.8.
            at = {p.x - kStrikeHeight + Random::Range(-kSpread, kSpread), p.y + kStrikeHeight, 0};
            turn = -45;
        }
    } else {
        const GameManager* gm = GameManager::instance.get();
        if (!gm || !gm->LeftTarget) return;
        const Vec3 p = gm->LeftTarget->transform().position();
        // The conditional covers the whole sum after the colon, so a heavy strike gets neither
        // side shift nor spread. For a target at x = 0 it starts at 0, a light one between 16.8
        // and 23.2, falling leftwards.
        at = {heavy() ? p.x : p.x + kStrikeHeight + Random::Range(-kSpread, kSpread), p.y + kStrikeHeight, 0};
        turn = heavy() ? -90 : -135;
    }
    if (GameObject* rocket = Assets::LoadPrefab(kRockets + rocketname)) {
        GameObject& copy = world().Instantiate(*rocket, at, Transform::quatFromEuler({0, 0, turn}));
        GameManager::SetLayer(&copy, isLeft() ? "bombleft" : "bombright");
        copy.setParent(nullptr);
        EventLog::write("strike", &copy, {{"by", gameObject().name()}, {"from", tag()}});
    }
    if (isLeft() && point) StrikeCamera::FollowCam(point.get());
    // Counted from each strike, which leaves time for the rest: at time scale 1, Rocket2's first
    // strike at 5.6 asks for removal at 8.6, after its last at 7.6.
    world().Destroy(&gameObject(), 3 * Time::timeScale());
}

void BallisticScript::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().tag() != "bullet" || !hbs) return;
    hbs->Damage(kBulletDamage);
}

void BallisticScript::Die() {
    // A repeated call would stack another burn effect on the truck and schedule the removal again.
    if (dead_) return;
    dead_ = true;
    if (GameObject* burn = Assets::LoadPrefab(kBurn)) {
        GameObject& copy = world().Instantiate(*burn, GetBurnPos(), Quat{1, 0, 0, 0}, &gameObject());
        copy.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    }
    // The wreck: the truck and its rack burnt dark.
    for (const char* part : {"body", "Gun"}) {
        if (GameObject* go = gameObject().find(part)) {
            if (auto* sprite = go->GetComponent<SpriteRenderer>()) sprite->color = kWreckTint;
        }
    }
    Invoke("DestroyAfterWhile", 5);
    CancelInvoke("FireRocket");
    EventLog::write("wreck", &gameObject());
}

void BallisticScript::DestroyAfterWhile() {
    GameManager::DestroyObject(&gameObject());
}

Vec3 BallisticScript::GetBurnPos() const {
    const Vec2 off = BurnOffset(gameObject().name());
    // The offset is added in world axes, so it does not turn or mirror with the truck.
    return transform().position() + Vec3{off.x, off.y, 0};
}

void BallisticScript::OnDestroy() {
    if (isLeft()) StrikeCamera::StopFollowCam();
}

}  // namespace tv
