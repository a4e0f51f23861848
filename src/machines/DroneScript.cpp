/*
 * Flies a strike drone down to a point, drops one bomb there and flies it back. Start fixes both
 * ends of the path, FixedUpdate moves the drone along it by the phase in sinTime, and swap handles
 * an arrival. The first arrival exchanges the ends and halts the flight until MoveBack resumes it;
 * the second, known by isReturn, hides the drone.
 */
#include "machines/DroneScript.h"

#include "battle/GameManager.h"
#include "combat/BulletScript.h"
#include "machines/TargetScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "production/CreateManagerScript.h"
#include "production/StrikeCamera.h"

#include <algorithm>
#include <cmath>

namespace tv {

TV_REFLECT(DroneScript) {
    r.field("moveSpeed", &DroneScript::moveSpeed);
    r.op("MoveBack", &DroneScript::MoveBack);
}

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kSame = 1e-10f;  // squared distance below which the drone is where it goes

float squared(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace

// Maps a phase of 0 to pi onto 0 to 1 with a slow start and end: pi/4 gives about 0.15, pi/2 gives
// 0.5 and pi gives 1.
float DroneScript::evaluate(float x) {
    return std::sin(x - kPi / 2) * 0.5f + 0.5f;
}

void DroneScript::Start() {
    const CreateManagerScript* factory = CreateManagerScript::instance.get();
    if (tag() == "left") {
        current = {(factory ? factory->firstmappos.x : 0) - kBehindBase, kStartHeight, 0};
        const float x = TargetScript::instance ? TargetScript::instance->firePos.x : 0;
        target = {x, kDiveHeight, 0};
    } else {
        current = {(factory ? factory->lastmappos.x : 0) + kBehindBase, kStartHeight, 0};
        // The front unit's x is read once, so the drone does not follow a unit that moves on.
        if (const GameManager* gm = GameManager::instance.get(); gm && gm->LeftTarget)
            target = {gm->LeftTarget->transform().position().x, kDiveHeight, 0};
    }
    t = current;
    transform().setPosition(current);
    BulletScript::PlayOnSceneAudio(Audio::LoadClip("Sounds/AllSounds/snddrone"), 0.36f);
}

void DroneScript::FixedUpdate() {
    if (!move) return;
    if (squared(transform().position(), target) >= kSame) {
        sinTime = std::clamp(sinTime + Time::fixedDeltaTime() * moveSpeed, 0.0f, kPi);
        const float s = std::clamp(evaluate(sinTime), 0.0f, 1.0f);
        transform().setPosition(current + (target - current) * s);
    }
    // Tested in the same step as the move, so an arrival is handled without delay.
    swap();
}

void DroneScript::swap() {
    if (squared(transform().position(), target) >= kSame) return;
    if (isReturn) {
        move = false;
        gameObject().SetActive(false);
        return;
    }
    t = current;
    current = target;
    target = t;
    // With the phase left at pi, the first step after the hover would put the drone straight at
    // its start point.
    sinTime = 0;
    if (GameObject* bomb = Assets::LoadPrefab("Prefabs/Bombs/bomb_type1")) {
        const Vec3 p = transform().position();
        GameObject& copy = world().Instantiate(*bomb, {p.x, p.y + 0.2f, p.z}, Quat{1, 0, 0, 0});
        EventLog::write("bomb", &copy, {{"by", name()}, {"from", tag()}});
    }
    isReturn = true;
    move = false;
    Invoke("MoveBack", 1);
    StrikeCamera::StopFollowCam();
}

void DroneScript::MoveBack() {
    move = true;
    world().Destroy(&gameObject(), kLifetime * Time::timeScale());
}

}  // namespace tv
