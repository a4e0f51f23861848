#pragma once
// An explosive shell: flies straight along its right direction and explodes on its first
// trigger contact, damaging every unit in its radius (both sides) and pushing bodies away.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <string>

namespace tv {

class BulletScript : public Behaviour {
    TV_COMPONENT(BulletScript, Behaviour)

public:
    static constexpr float kEffectZ = 12.74f;  // depth of every explosion effect
    static constexpr int kDefaultPower = 200;

    float bulletSpeed = 0;  // 0 or less: the shell does not move by itself
    int explotionType = 0;  // 1..5 pick the effect; anything else leaves none and keeps the shell
    float explosionRadius = 8;
    float explosionForce = 6;
    bool dustOnStart = true;
    AudioClipPtr clip;
    int bulletPower = 0;  // 0 becomes kDefaultPower when the shell starts

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnDestroy() override;

    void HitDamage();
    void Explode();
    void Exploder();

    // "Prefabs/Explotions/..." for an explotionType, empty for none.
    static std::string EffectFor(int explotionType);

    // Shared by every explosion: "Damage" with `amount` to the bar of each collider in the radius
    // whose object is tagged "left" or "right" (once per collider); the number of messages sent.
    static int DamageInRadius(Vec2 center, float radius, int amount);
    // The push from one unit below `center`: falloff 1 - min(d / radius, 1) along the direction
    // away from that point, times `force`, as an impulse on every body in the radius. With
    // `spareBombs`, bodies whose object name contains "bomb" are left alone.
    static void PushInRadius(Vec2 center, float radius, float force, bool spareBombs);
    // Plays once on the scene's audio source (the object tagged "AudioSource"), if there is one.
    static void PlayOnSceneAudio(const AudioClipPtr& clip, float volume);
    // Spawns the asset unrotated; null when it does not exist.
    static GameObject* SpawnEffect(const std::string& resourcePath, Vec3 at);
};

}  // namespace tv
