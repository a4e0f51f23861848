/*
 * Moves an aircraft along its own x axis in each physics step and, once it passes a release point
 * short of the target, starts a coroutine that drops the bombs. Start fixes the side and the
 * target position that RunDue compares against, so FixedUpdate waits for started() before asking.
 * The side also picks the bomb's prefab, layer and push direction.
 */
#include "machines/AircraftScript.h"

#include "battle/GameManager.h"
#include "combat/BulletScript.h"
#include "machines/TargetScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/EventLog.h"
#include "platform/core/Names.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "production/CreateManagerScript.h"
#include "production/StrikeCamera.h"

namespace tv {

namespace {
// An enemy aircraft flies left.
[[maybe_unused]] const bool kReversesDrive = [] {
    // The constant exists so that its initialiser runs this registration during static
    // initialisation.
    CreateManagerScript::SetDriveReversal(UnitKind::Aircraft, [](GameObject& unit, int) {
        if (auto* s = unit.GetComponentInChildren<AircraftScript>()) s->ReverseDrive();
    });
    return true;
}();
}  // namespace

TV_REFLECT(AircraftScript) {
    r.field("speed", &AircraftScript::speed);
    r.field("dropwaittime", &AircraftScript::dropwaittime);
    r.field("dropCount", &AircraftScript::dropCount);
    r.field("dropmesafe", &AircraftScript::dropmesafe);
    r.field("bombname", &AircraftScript::bombname);
    r.field("bombspeed", &AircraftScript::bombspeed);
    r.op("DropBomb", &AircraftScript::DropBomb);
    r.op("StartBomb", &AircraftScript::StartBomb);
    r.op("ReverseDrive", &AircraftScript::ReverseDrive);
}

namespace {
constexpr const char* kBombs = "Prefabs/Bombs/";
constexpr const char* kRadio = "Sounds/RadioSounds/radiosound1";
}  // namespace

void AircraftScript::Start() {
    isLeft = tag() == "left";
    if (isLeft) {
        // The target is read once, so later moves of it are not followed; with none to read,
        // targetPos stays at {0, 0}.
        if (TargetScript::instance) targetPos = TargetScript::instance->firePos;
    } else if (const GameManager* gm = GameManager::instance.get(); gm && gm->LeftTarget) {
        const Vec3 p = gm->LeftTarget->transform().position();
        targetPos = {p.x, p.y};
    }
    const bool propeller = contains(name(), "_type4") || contains(name(), "_type5");
    BulletScript::PlayOnSceneAudio(
        Audio::LoadClip(propeller ? "Sounds/AllSounds/sndairplane" : "Sounds/AllSounds/sndjet"), 1);
    world().Destroy(&gameObject(), kLifetime * Time::timeScale());
}

void AircraftScript::ReverseDrive() {
    speed = -speed;
}

// With dropmesafe 9 and the target at x = 20, a left aircraft is due beyond 11 and a right one
// below 29.
bool AircraftScript::RunDue(float x) const {
    return isLeft ? x > targetPos.x - dropmesafe : x < targetPos.x + dropmesafe;
}

void AircraftScript::FixedUpdate() {
    // Along its own x axis: rotation counts, the mirroring scale does not.
    transform().Translate(transform().right() * (speed * Time::fixedDeltaTime()));
    if (!isDropped && started() && RunDue(transform().position().x)) {
        // Set before the coroutine starts, because RunDue stays true on the following steps and
        // would start another stick each time.
        isDropped = true;
        StartCoroutine(StartBomb());
    }
}

Task AircraftScript::StartBomb() {
    for (int i = 0; i < dropCount; ++i) {
        DropBomb();
        co_await WaitSeconds(dropwaittime);
    }
}

void AircraftScript::DropBomb() {
    // The enemy's bombs are separate prefabs with a "b" suffix, such as "bomb_type3b".
    GameObject* bomb = Assets::LoadPrefab(kBombs + bombname + (isLeft ? "" : "b"));
    if (!bomb) return;
    const Vec3 p = transform().position();
    GameObject& copy = world().Instantiate(*bomb, {p.x, p.y - 0.5f, p.z}, Quat{1, 0, 0, 0});
    GameManager::SetLayer(&copy, isLeft ? "bombleft" : "bombright");
    if (auto* body = copy.GetComponent<Rigidbody2D>())
        body->AddForce({isLeft ? bombspeed : -bombspeed, 0}, ForceMode2D::Impulse);
    EventLog::write("bomb", &copy, {{"by", name()}, {"from", tag()}});
}

void AircraftScript::OnDestroy() {
    // The camera and the radio clip belong to the player's aircraft, so an enemy's end touches
    // neither.
    if (!isLeft) return;
    StrikeCamera::StopFollowCam();
    BulletScript::PlayOnSceneAudio(Audio::LoadClip(kRadio), 1);
}

}  // namespace tv
