/*
 * Turns one trigger contact into damage, an explosion effect and a push, and offers those steps as
 * static helpers that the grenade and the rocket call too. Start fills in what the shell needs and
 * Update moves it. OnTriggerEnter2D then runs HitDamage, Explode and Exploder, each of which reads
 * the position afresh. The sound hangs on OnDestroy instead of on the contact, so a shell removed
 * in another way is heard as well.
 */
#include "combat/BulletScript.h"

#include "combat/HealthBarScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "settings/Side.h"

#include <algorithm>
#include <cmath>

namespace tv {

TV_REFLECT(BulletScript) {
    r.field("bulletSpeed", &BulletScript::bulletSpeed);
    r.field("explotionType", &BulletScript::explotionType);
    r.field("explosionRadius", &BulletScript::explosionRadius);
    r.field("explosionForce", &BulletScript::explosionForce);
    r.field("dustOnStart", &BulletScript::dustOnStart);
    r.field("clip", &BulletScript::clip);
    r.field("bulletPower", &BulletScript::bulletPower);
    r.op("HitDamage", &BulletScript::HitDamage);
    r.op("Explode", &BulletScript::Explode);
    r.op("Exploder", &BulletScript::Exploder);
}

namespace {

constexpr const char* kDust = "Prefabs/Explotions/explotion_tank_dust";
constexpr const char* kSound = "Sounds/AllSounds/expbomb";
constexpr float kSoundVolume = 2;
constexpr float kPushBelow = 1;  // the push comes from under the blast, so bodies fly up and out

bool isUnitSide(const GameObject& go) {
    return sideOf(go) != Side::None;
}

}  // namespace

std::string BulletScript::EffectFor(int type) {
    switch (type) {
        case 1:
            return "Prefabs/Explotions/explotion_tank_dust";
        case 2:
            return "Prefabs/Explotions/RocketExplotion";
        case 3:
            return "Prefabs/Explotions/explotion_airbomb";
        case 4:
            return "Prefabs/Explotions/explotion_tank";
        case 5:
            return "Prefabs/Explotions/explotion_tank1";
        default:
            return {};
    }
}

// The bar is looked up under the collider's own object, so a collider without that child there is
// passed over and not counted.
int BulletScript::DamageInRadius(Vec2 center, float radius, int amount) {
    int sent = 0;
    for (Collider2D* c : Physics2D::OverlapCircleAll(center, radius)) {
        const GameObject& go = c->gameObject();
        if (!isUnitSide(go)) continue;
        GameObject* bar = go.find(HealthBarScript::kChildName);
        if (!bar) continue;
        bar->SendMessage("Damage", amount);
        ++sent;
    }
    return sent;
}

void BulletScript::PushInRadius(Vec2 center, float radius, float force, bool spareBombs) {
    // Also keeps the division by radius below from meeting zero.
    if (radius <= 0) return;
    // With radius 8 and force 6, a body 3 to the side of center gives v = (3, 1), d = 3.16,
    // falloff 0.60 and an impulse of about 3.6, tilted upwards.
    const Vec2 origin{center.x, center.y - kPushBelow};
    for (Collider2D* c : Physics2D::OverlapCircleAll(center, radius)) {
        Rigidbody2D* body = c->attachedRigidbody();
        if (!body) continue;
        if (spareBombs && body->gameObject().name().find("bomb") != std::string::npos) continue;
        const Vec2 v = body->position() - origin;
        const float d = glm::length(v);
        // The circle lies around center but d is measured from the lower origin, so d can exceed
        // radius. Without the min, falloff would turn negative and pull the body in.
        const float falloff = 1 - std::min(d / radius, 1.0f);
        const Vec2 direction = d <= 0.00001f ? Vec2{0, 0} : v / d;
        body->AddForce(falloff * direction * force, ForceMode2D::Impulse);
    }
}

void BulletScript::PlayOnSceneAudio(const AudioClipPtr& clip, float volume) {
    if (!clip) return;
    // Runs from OnDestroy too, so having no current world is accepted here, while SpawnEffect
    // takes one for granted.
    World* w = World::currentOrNull();
    GameObject* holder = w ? w->FindWithTag("AudioSource") : nullptr;
    if (!holder) return;
    // Louder than full is full.
    if (auto* source = holder->GetComponent<AudioSource>()) source->PlayOneShot(clip, std::min(volume, 1.0f));
}

GameObject* BulletScript::SpawnEffect(const std::string& resourcePath, Vec3 at) {
    GameObject* prefab = Assets::LoadPrefab(resourcePath);
    if (!prefab) return nullptr;
    return &World::current().Instantiate(*prefab, at, Quat{1, 0, 0, 0});
}

void BulletScript::Start() {
    clip = Audio::LoadClip(kSound);
    const Vec3 p = transform().position();
    if (dustOnStart) SpawnEffect(kDust, {p.x, p.y, kEffectZ});
    // Only an exact 0 is replaced, so a shell cannot be set up to do no damage by leaving its
    // power at 0.
    if (bulletPower == 0) bulletPower = kDefaultPower;
}

void BulletScript::Update() {
    if (bulletSpeed > 0) transform().Translate(transform().right() * (bulletSpeed * Time::deltaTime()));
}

// Exploder comes after Explode has asked for the object's destruction, so it relies on the
// transform still being readable until this call returns.
void BulletScript::OnTriggerEnter2D(Collider2D& /*other*/) {
    HitDamage();
    Explode();
    Exploder();
}

void BulletScript::OnDestroy() {
    PlayOnSceneAudio(clip, kSoundVolume);
}

void BulletScript::HitDamage() {
    const Vec3 p = transform().position();
    DamageInRadius({p.x, p.y}, explosionRadius, bulletPower);
}

void BulletScript::Explode() {
    const std::string effect = EffectFor(explotionType);
    if (effect.empty()) return;  // a shell without an effect flies on and hits again
    const Vec3 p = transform().position();
    SpawnEffect(effect, {p.x, p.y, kEffectZ});
    world().Destroy(&gameObject());
}

void BulletScript::Exploder() {
    const Vec3 p = transform().position();
    PushInRadius({p.x, p.y}, explosionRadius, explosionForce, false);
}

}  // namespace tv
