/*
 * Drives a tank, aims its two guns and turns it into a wreck. Once a second CheckEnemy picks the
 * front unit of the other side and, by its distance, decides whether to drive or fire; Update
 * turns the pivots towards that unit every frame in between. The two share enem, so clearing it
 * stops the aiming. moveOrder can hold the tank in place whatever CheckEnemy decides, and canShoot
 * spaces the shots of the main gun.
 */
#include "machines/TankScript.h"

#include "battle/BattleState.h"
#include "battle/GameManager.h"
#include "combat/HealthBarScript.h"
#include "machines/CarParts.h"
#include "machines/GunScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Names.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "production/CreateManagerScript.h"
#include "settings/Side.h"

#include <cmath>
#include <string_view>

namespace tv {

TV_REFLECT(TankScript) {
    r.field("gorusmesafe", &TankScript::gorusmesafe);
    r.field("motorSpeed", &TankScript::motorSpeed);
    r.field("bulletName", &TankScript::bulletName);
    r.field("isBacking", &TankScript::isBacking);
    r.op("MoveOrder", &TankScript::MoveOrder);
    r.op("StopOrder", &TankScript::StopOrder);
    r.op("Die", &TankScript::Die);
    r.op("CheckEnemy", &TankScript::CheckEnemy);
    r.op("MoveCar", &TankScript::MoveCar);
    r.op("StopCar", &TankScript::StopCar);
    r.op("AddDust", &TankScript::AddDust);
    r.op("RemoveDust", &TankScript::RemoveDust);
    r.op("Shoot", &TankScript::Shoot);
    r.op("Shoot2", &TankScript::Shoot2);
    r.op("ShootGun", &TankScript::ShootGun);
    r.op("ReturnBack", &TankScript::ReturnBack);
}

namespace {

constexpr const char* kShotSound = "Sounds/AllSounds/shtantitank";
constexpr float kShotVolume = 2;

struct BurnRow {
    std::string_view fragment;
    Vec2 offset;
};

constexpr BurnRow kBurnRows[] = {
    {"panzer_type1", {-1.2f, 1}},     {"panzer_type2", {-1, 1}},      {"panzer_type4", {-0.9f, 0.85f}},
    {"panzer_type5", {-1.1f, 0.75f}}, {"tank_type1", {-1.1f, 0.65f}}, {"tank_type2", {-0.86f, 0.49f}},
    {"tank_type3", {-0.75f, 0.58f}},  {"tank_type4", {-0.8f, 0.4f}},  {"tank_type5", {-0.8f, 0.5f}},
};

void reverseDrive(GameObject& unit, int) {
    if (auto* t = unit.GetComponent<TankScript>()) t->motorSpeed = -t->motorSpeed;
}

// Initialising this constant registers the reversal for both kinds of unit. A motorSpeed of 850
// becomes -850, which MoveCar negates again, so the wheels turn the other way.
[[maybe_unused]] const bool kReversesDrive = [] {
    CreateManagerScript::SetDriveReversal(UnitKind::Tank, reverseDrive);
    CreateManagerScript::SetDriveReversal(UnitKind::Panzer, reverseDrive);
    return true;
}();

void hideCrew(GameObject& go) {
    for (GameObject* child : go.children()) {
        if (child->CompareTag("carsoldier")) child->SetActive(false);
        hideCrew(*child);
    }
}

}  // namespace

// The first fragment found in the name wins; a name without a row, such as "panzer_type3", gets
// the general offset at the end.
Vec2 TankScript::BurnOffset(const std::string& objectName) {
    for (const BurnRow& row : kBurnRows) {
        if (contains(objectName, row.fragment)) return row.offset;
    }
    return {-0.6f, 1.05f};
}

// The result runs from 0 to 180: (1, 1) and (1, -1) both give 45, and (-1, 0) gives 180.
float TankScript::AngleToAxis(Vec3 direction) {
    const Vec2 d{direction.x, direction.y};
    if (glm::length(d) == 0) return 0;
    return std::abs(glm::degrees(std::atan2(d.y, d.x)));
}

void TankScript::Start() {
    silah = gameObject().find("Pivot");
    silah2 = gameObject().find("Pivot2");
    if (silah) gun = silah->find("Namlu/Gun");
    if (silah2) gun2 = silah2->find("Silah/Gun");
    moveOrder = true;
    if (!isBacking) MoveCar();
    InvokeRepeating("CheckEnemy", 1, 1);
    // Has to be known before the guns are turned below and before the first CheckEnemy, a second
    // from now.
    isLeft = sideOf(gameObject()) == Side::Left;
    if (!isLeft) {
        // The hull is mirrored by its scale; the guns turn round so that their shots fly left.
        for (GameObject* g : {gun.get(), gun2.get()}) {
            if (g) g->transform().Rotate({0, 180, 0});
        }
    }
    hbs = HealthBarScript::Of(gameObject());
    if (bulletName.empty()) bulletName = kDefaultShell;
    GameManager::UpdateCurrentPos(&gameObject());
}

void TankScript::MoveCar() {
    // After StopOrder this return keeps CheckEnemy from setting the tank going again.
    if (!moveOrder) return;
    CarParts::SetMotors(gameObject(), -motorSpeed);
    AddDust();
}

void TankScript::StopCar() {
    CarParts::SetMotors(gameObject(), 0);
    RemoveDust();
}

void TankScript::AddDust() {
    CarParts::AddDust(gameObject());
}

void TankScript::RemoveDust() {
    CarParts::RemoveDust(gameObject());
}

void TankScript::MoveOrder() {
    moveOrder = true;
    if (!isBacking) MoveCar();
}

void TankScript::StopOrder() {
    moveOrder = false;
    if (!isBacking) StopCar();
}

void TankScript::CheckEnemy() {
    enem = frontUnit(isLeft ? Side::Right : Side::Left);
    if (GameObject* target = enem.get()) {
        diff = std::abs(transform().position().x - target->transform().position().x);
        // With the default sight of 35, a tank 40 away just drives, and one 30 away fires the main
        // gun and drives on, because MoveCar at the end undoes the stop. At 15, under half the
        // sight, it fires both guns and returns early, so it stays halted.
        if (diff < gorusmesafe) {
            StopCar();
            Shoot();
        }
        if (diff < 0.5f * gorusmesafe) {
            StopCar();
            Shoot2();
            return;
        }
    }
    MoveCar();
}

void TankScript::Shoot() {
    if (silah) ShootGun();
}

void TankScript::Shoot2() {
    // The second gun runs its own burst, and a GunScript ignores this message while one is under
    // way.
    if (gun2) gun2->SendMessage("Shoot");
}

void TankScript::ShootGun() {
    GameObject* muzzle = gun.get();
    if (!muzzle || !canShoot) return;
    if (GameObject* holder = world().FindWithTag("AudioSource")) {
        if (auto* source = holder->GetComponent<AudioSource>())
            source->PlayOneShot(Audio::LoadClip(kShotSound), std::min(kShotVolume, 1.0f));
    }
    const Vec3 at = muzzle->transform().position();
    if (GameObject* asset = Assets::LoadPrefab(GunScript::kBulletFolder + bulletName)) {
        // The shell starts unrotated and is pushed purely along x, so the turret's tilt changes
        // where it starts but not its direction.
        GameObject& shell = Instantiate(*asset, {at.x, at.y, 0}, Quat{1, 0, 0, 0});
        if (isLeft) {
            setLayerTree(&shell, "bulletleft");
        } else {
            Vec3 s = shell.transform().localScale();
            // The shell's picture is mirrored for a right tank, to match the push to the left.
            s.x = -s.x;
            shell.transform().setLocalScale(s);
            setLayerTree(&shell, "bulletright");
        }
        if (auto* body = shell.GetComponent<Rigidbody2D>())
            body->AddForce({isLeft ? kShellForce : -kShellForce, 0}, ForceMode2D::Force);
        CarParts::LogShot("shell", gameObject(), bulletName, at);
    }
    const GunScript* main = muzzle->GetComponent<GunScript>();
    // The muzzle's GunScript only lends its wait time here. With a wait of 2.5 seconds and one
    // check a second, the gun fires at about every third check.
    StartCoroutine(DisableShootingForSeconds(main ? main->shootWaitTime : 0));
}

Task TankScript::DisableShootingForSeconds(float seconds) {
    canShoot = false;
    co_await WaitSeconds(seconds);
    canShoot = true;
}

void TankScript::aim(GameObject* pivot, Vec3& direction, float& angle, float cone) {
    if (!pivot) return;
    const Vec3 p = pivot->transform().position();
    // Both sides get a direction with positive x while the enemy is ahead, so one cone test serves
    // both. A target 10 ahead and 0.5 up lies about 2.9 degrees off, inside the main cone of 5; at
    // 1 up it is about 5.7, and only the second gun follows. A target behind the tank gives more
    // than 90 and is ignored.
    direction = isLeft ? targetPosition - p : p - targetPosition;
    angle = AngleToAxis(direction);
    if (angle > cone) return;  // outside the cone the pivot stays where it last pointed
    // A right tank's direction points away from its target; its guns are turned round about y,
    // so what they fire leaves towards the target.
    const float degrees = glm::degrees(std::atan2(direction.y, direction.x));
    pivot->transform().setRotation(Transform::quatFromEuler({0, 0, degrees}));
}

void TankScript::Update() {
    GameObject* target = enem.get();
    if (!target) return;
    targetPosition = target->transform().position() + Vec3{0, kAimRaise, 0};
    aim(silah.get(), targetDirection, angleSilah, kMainCone);
    aim(silah2.get(), targetDirection2, angleSilah2, kSecondCone);
}

void TankScript::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag("bullet")) return;
    if (HealthBarScript* bar = hbs.get()) bar->Damage(int(kBulletDamage));
}

void TankScript::Die() {
    // Taken from the tank's name and present position, so both effects sit at the same spot.
    const Vec3 burn = GetBurnPos();
    CarParts::AttachEffect(gameObject(), CarParts::kBurn, burn, 1.45f);
    CarParts::AttachEffect(gameObject(), CarParts::kImpact, burn, 1.4f);
    CarParts::ShowWreck(gameObject());
    GameManager::DestroyObject(&gameObject());
    // A later check would find an enemy and could fire or start the motors of the wreck again, so
    // the checks end before the final StopCar.
    CancelInvoke("CheckEnemy");
    StopCar();
    hideCrew(gameObject());
    // A wreck's turret no longer follows anyone.
    enem.reset();
}

Vec3 TankScript::GetBurnPos() const {
    const Vec2 o = BurnOffset(name());
    return transform().position() + Vec3{o.x, o.y, 0};
}

// Turns the tank round and drives it with the opposite motor sign to MoveCar, on the joints of the
// tank itself only. Once isBacking is set, MoveOrder and StopOrder record the order but leave the
// motors alone.
void TankScript::ReturnBack() {
    transform().setEulerAngles({0, 180, 0});
    CarParts::MirrorAnchors(gameObject());
    CarParts::SetMotors(gameObject(), motorSpeed, false);
    isBacking = true;
}

}  // namespace tv
