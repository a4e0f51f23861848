/*
 * Raises launch dust and flies the rocket, borrowing the shell's effect and sound helpers.
 */
#include "combat/RocketScript.h"

#include "combat/BulletScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace tv {

TV_REFLECT(RocketScript) {
    r.field("speed", &RocketScript::speed);
}

namespace {
constexpr const char* kDust = "Prefabs/Explotions/explotion_tank_dust";
constexpr const char* kLaunchSound = "Sounds/AllSounds/sndrocket";
}  // namespace

void RocketScript::Start() {
    const Vec3 p = transform().position();
    BulletScript::SpawnEffect(kDust, {p.x, p.y, BulletScript::kEffectZ});
    // A launch at y = 2.9 is heard, one at exactly 3 is not.
    if (p.y < kLoudBelowY) BulletScript::PlayOnSceneAudio(Audio::LoadClip(kLaunchSound), 1);
    // Booked up front, so FixedUpdate needs no timer of its own.
    world().Destroy(&gameObject(), kLifetime);
}

void RocketScript::FixedUpdate() {
    transform().Translate(transform().right() * (speed * Time::fixedDeltaTime()));
}

}  // namespace tv
