/*
 * Brings a transport helicopter in behind the front and unloads its squads on a timer. Start
 * places it and schedules the dust, the unloading and its own removal; DropSoldier then starts the
 * DropType coroutine, which asks the factory for one squad after another. For the left side the
 * camera follows the helicopter until unloading begins.
 */
#include "machines/Helicopter5Script.h"

#include "battle/GameManager.h"
#include "combat/BulletScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "production/CreateManagerScript.h"
#include "production/StrikeCamera.h"

namespace tv {

TV_REFLECT(Helicopter5Script) {
    r.op("DropSoldier", &Helicopter5Script::DropSoldier);
    r.op("DropType", &Helicopter5Script::DropType);
    r.op("CreateDust", &Helicopter5Script::CreateDust);
}

void Helicopter5Script::Start() {
    isLeft = tag() == "left";
    Invoke("DropSoldier", kDropAt);
    Invoke("CreateDust", kDustAt);
    world().Destroy(&gameObject(), kLifetime * Time::timeScale());
    if (const GameManager* gm = GameManager::instance.get()) {
        if (const GameObject* front = (isLeft ? gm->RightTarget : gm->LeftTarget).get()) {
            const float fx = front->transform().position().x;
            const Vec3 p = transform().position();
            // With the opposing front at x = 10, a left helicopter starts at -28 and a right one
            // at 48. Without a front it stays where it was created.
            transform().setPosition({isLeft ? fx - kBehindFront : fx + kBehindFront, p.y, 0});
        }
    }
    if (isLeft) StrikeCamera::FollowCam(&gameObject());
    BulletScript::PlayOnSceneAudio(Audio::LoadClip("Sounds/AllSounds/sndhelicopter"), 0.7f);
}

void Helicopter5Script::CreateDust() {
    const Vec3 p = transform().position();
    const Vec3 at = isLeft ? Vec3{p.x + 1.2f, p.y - 1.4f, BulletScript::kEffectZ}
                           : Vec3{p.x - 1.2f, p.y - 1.6f, BulletScript::kEffectZ};
    BulletScript::SpawnEffect("Prefabs/Explotions/TozDuman", at);
}

void Helicopter5Script::DropSoldier() {
    StartCoroutine(DropType());
    if (isLeft) {
        StrikeCamera::StopFollowCam();
        StrikeCamera::CameraReset();
    }
}

Task Helicopter5Script::DropType() {
    const bool leftward = tag() == "left";
    for (size_t i = 0; i < std::size(kSquads); ++i) {
        // The first squad leaves at once and the sixth after five gaps, 3.3 seconds later.
        if (i > 0) co_await WaitSeconds(kSquadGap);
        // Looked up again after each wait, as the factory may have gone meanwhile; then just this
        // squad is skipped.
        GameObject* factory = world().FindWithTag("CreateManager");
        auto* script = factory ? factory->GetComponent<CreateManagerScript>() : nullptr;
        if (!script) continue;
        const Vec3 p = transform().position();
        // Squads appear on the side away from the enemy: an offset of 0.6 becomes -0.6 for a left
        // helicopter.
        const float offset = leftward ? -kSquads[i].offset : kSquads[i].offset;
        EventLog::write("unload", &gameObject(), {{"soldier", kSquads[i].soldierType}});
        script->DropSoldier(isLeft, {p.x + offset, p.y, 0}, kSquads[i].soldierType);
    }
}

}  // namespace tv
