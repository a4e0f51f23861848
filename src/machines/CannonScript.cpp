/*
 * Turns a barrel angle and a distance into one impulse on a shell. Start reads the angle, shell
 * name and target, then schedules Launch, which works out the range and hands it to LaunchBomb;
 * that aims at the target, tilts the aim by the angle and throws. The launched shell is kept in
 * arrow, so FixedUpdate can point it along its flight. The side decides the target, the direction
 * of the tilt and whether the camera follows.
 */
#include "machines/CannonScript.h"

#include "battle/GameManager.h"
#include "combat/BulletScript.h"
#include "machines/TargetScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/EventLog.h"
#include "platform/core/Names.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "production/StrikeCamera.h"
#include "settings/Side.h"

#include <cmath>

namespace tv {

TV_REFLECT(CannonScript) {
    r.field("throwangle", &CannonScript::throwangle);
    r.op("Launch", &CannonScript::Launch);
    r.op("LaunchBomb", &CannonScript::LaunchBomb);
}

namespace {
constexpr const char* kShot = "Sounds/AllSounds/shtcannon";
constexpr float kShotVolume = 0.26f;
constexpr const char* kMuzzleFlash = "Prefabs/Explotions/explotion_tank_dust";
constexpr float kPi = 3.14159265358979f;
}  // namespace

bool CannonScript::isLeft() const {
    return sideOf(gameObject()) == Side::Left;
}

std::string CannonScript::ShellFor(const std::string& cannonName) {
    static constexpr const char* kShells[] = {"bullet_cannon", "bullet_cannon2", "bullet_cannon3",
                                              "bullet_cannon4", "bullet_cannon5"};
    for (int t = 1; t <= 5; ++t) {
        if (contains(cannonName, "type" + std::to_string(t))) return kShells[t - 1];
    }
    // For a name without a known type the result is empty, and LaunchBomb then creates no shell.
    return {};
}

float CannonScript::LaunchSpeed(float gravity, float distance, float throwangleDegrees) {
    const float s = std::sin(2 * throwangleDegrees * kPi / 180);
    // A flat or vertical barrel has no range to solve for; the shell is then dropped, not thrown.
    if (s <= 1e-6f || distance <= 0) return 0;
    // For gravity 9.81, distance 10 and 25 degrees, the sine of 50 degrees is 0.766 and the speed
    // about 11.3.
    return std::sqrt(gravity * distance / s);
}

void CannonScript::Start() {
    if (GameObject* gun = gameObject().find("Gun")) {
        float z = gun->transform().localEulerAngles().z;
        // Brings the angle into the signed range: 335 becomes -25, a lowered barrel, for which
        // LaunchSpeed gives 0.
        if (z > 180) z -= 360;
        throwangle = z;
    }
    if (isLeft()) StrikeCamera::FollowCam(&gameObject());
    bulletname = ShellFor(gameObject().name());
    if (const GameManager* gm = GameManager::instance.get())
        trgt = isLeft() ? gm->RightTarget : gm->LeftTarget;
    Invoke("Launch", kLaunchDelay);
}

void CannonScript::Launch() {
    float x = 0;
    if (isLeft()) {
        x = TargetScript::instance ? TargetScript::instance->firePos.x : 0;
    } else if (trgt) {
        x = trgt->transform().position().x;
    } else {
        // An enemy gun with nothing to aim at goes away without firing.
        world().Destroy(&gameObject(), 5);
        return;
    }
    // Height is ignored here and the horizontal distance is scaled down: a target 22 away gives a
    // range of 10.
    LaunchBomb(std::fabs(x - transform().position().x) / kRangeDivisor);
    world().Destroy(&gameObject(), 5);
}

void CannonScript::LaunchBomb(float distance) {
    const float g = glm::length(Physics2D::gravity());
    const Vec3 here = transform().position();
    Vec2 aim{0, 0};
    if (isLeft()) {
        if (TargetScript::instance) aim = TargetScript::instance->firePos;
    } else if (trgt) {
        const Vec3 t = trgt->transform().position();
        aim = {t.x, t.y};
    } else {
        return;
    }
    Vec3 line{aim.x - here.x, aim.y - here.y, -here.z};
    const float len = glm::length(line);
    // The length includes depth, so a gun off z = 0 gets a d shorter than 1 and a weaker throw: a
    // line of {3, 0, 4} gives {0.6, 0}. A target on the spot gives no direction at all.
    Vec2 d = len > 1e-5f ? Vec2{line.x / len, line.y / len} : Vec2{0, 0};
    // Anticlockwise raises an aim that points right, clockwise one that points left: {-1, 0}
    // turned by -25 degrees becomes about {-0.91, 0.42}.
    const float a = (isLeft() ? throwangle : -throwangle) * kPi / 180;
    d = {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};

    GameObject* gun = gameObject().find("Gun");
    GameObject* shell =
        bulletname.empty() ? nullptr : Assets::LoadPrefab(std::string("Prefabs/Bullets/") + bulletname);
    if (!shell) return;
    const Vec3 from = gun ? gun->transform().position() : here;
    GameObject& copy = world().Instantiate(*shell, {from.x, from.y, 0}, Quat{1, 0, 0, 0});
    arrow = &copy;
    const float v = LaunchSpeed(g, distance, throwangle);
    // An impulse of v gives a speed of v to a body of mass 1; a heavier shell would fall short.
    if (auto* body = copy.GetComponent<Rigidbody2D>()) body->AddForce(v * d, ForceMode2D::Impulse);
    if (isLeft()) StrikeCamera::FollowCam(&copy);
    BulletScript::PlayOnSceneAudio(Audio::LoadClip(kShot), kShotVolume);
    if (GameObject* muzzle = gun ? gun->find("Muzzle") : nullptr) {
        const Vec3 m = muzzle->transform().position();
        BulletScript::SpawnEffect(kMuzzleFlash, {m.x, m.y, BulletScript::kEffectZ});
    }
    EventLog::write("shell", &copy,
                    {{"by", gameObject().name()}, {"from", tag()}, {"speed", std::round(v * 1000) / 1000}});
    world().Destroy(&gameObject(), 5.5f);
}

void CannonScript::FixedUpdate() {
    if (!arrow) return;
    const auto* body = arrow->GetComponent<Rigidbody2D>();
    if (!body) return;
    const Vec2 v = body->velocity();
    // A shell at rest gives angle 0, since atan2 of two zeros is 0.
    angle = std::atan2(v.y, v.x) * 180 / kPi;
    arrow->transform().setRotation(Transform::quatFromEuler({0, 0, angle}));
}

void CannonScript::OnDestroy() {
    if (isLeft()) StrikeCamera::StopFollowCam();
}

}  // namespace tv
