/*
 * Sets up a projectile from a table and explodes it on contact. Start copies the row for the
 * object's name into the fields, and a collision leads to Detonate, which spawns the effect, deals
 * damage, pushes, plays the sound and destroys the object. The area damage, the push, the effects
 * and the sound all go through BulletScript's static functions.
 */
#include "combat/BombScript.h"

#include "combat/BulletScript.h"
#include "combat/HealthBarScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collision2D.h"

#include <cmath>
#include <exception>
#include <string>

namespace tv {

TV_REFLECT(BombScript) {
    r.field("explotion", &BombScript::explotion);
    r.field("dustExplotion", &BombScript::dustExplotion);
    r.field("explosionForce", &BombScript::explosionForce);
    r.field("explosionRadius", &BombScript::explosionRadius);
    r.field("damage", &BombScript::damage);
    r.field("expRocksType", &BombScript::expRocksType);
    r.field("clip", &BombScript::clip);
    r.op("SetSettings", &BombScript::SetSettings);
    r.op("HitDamage", &BombScript::HitDamage);
    r.op("Explode", &BombScript::Explode);
}

namespace {

constexpr const char* kSound = "Sounds/AllSounds/expbomb3";
constexpr float kSoundVolume = 2;
constexpr const char* kEffects = "Prefabs/Explotions/";
constexpr const char* kDebris = "Prefabs/";

// The values follow the order of Settings: effect, launch dust, force, radius, damage, debris. So
// bomb_type4 pushes with force 15 over radius 6 and deals 1000 damage.
struct NamedRow {
    const char* name;
    BombScript::Settings row;
};

// Every bomb, cannon shell and rocket by asset name; "" is the row of any other name.
constexpr NamedRow kTable[] = {
    {"bomb_type1", {"explotion_grenade", "", 0.2f, 0.2f, 100, ""}},
    {"bomb_type3", {"explotion_tank", "", 4, 4, 300, "ExplodeRocks"}},
    {"bomb_type3b", {"explotion_tank", "", 4, 4, 300, "ExplodeRocks"}},
    {"bomb_type4", {"WFX_Nuke", "", 15, 6, 1000, "ExplodeRocks"}},
    {"bomb_type4b", {"WFX_Nuke", "", 4, 10, 300, "ExplodeRocks"}},
    {"bomb_type5b", {"WFX_Nuke", "", 15, 15, 300, "ExplodeRocks"}},
    {"bullet_cannon", {"explotion_grenade", "RocketDust", 3, 3, 100, "ExplodeRocksSmall"}},
    {"bullet_cannon2", {"explotion_grenade", "RocketDust", 4, 4, 150, "ExplodeRocks"}},
    {"bullet_cannon3", {"explotion_tank", "RocketDust", 5, 5, 200, "ExplodeRocks"}},
    {"bullet_cannon4", {"explotion_tank", "RocketDust", 6, 6, 250, "ExplodeRocks"}},
    {"bullet_cannon5", {"explotion_tank", "RocketDust", 8, 8, 300, "ExplodeRocksBig"}},
    {"Rocket1", {"explotion_tank", "", 7, 3.5f, 2000, "ExplodeRocks"}},
    {"Rocket2", {"explotion_tank", "", 7, 3.5f, 2000, "ExplodeRocks"}},
    {"Rocket3", {"explotion_tank", "", 12, 4, 1800, "ExplodeRocks"}},
    {"Rocket4", {"WFX_Nuke", "", 15, 13, 14000, "ExplodeRocks"}},
    {"Rocket5", {"BigNuke", "", 20, 20, 15000, "ExplodeRocks"}},
};
constexpr BombScript::Settings kOtherRow{"explotion_grenade", "RocketDust", 5, 5, 200, "ExplodeRocks"};

Vec2 flat(Vec3 p) {
    return {p.x, p.y};
}

}  // namespace

const BombScript::Settings& BombScript::SettingsFor(std::string_view objectName) {
    const std::string key = HealthBarScript::WithoutClone(objectName);
    for (const NamedRow& r : kTable) {
        // The whole name must match once the clone suffix is gone: "bomb_type1(Clone)" finds the
        // row with radius 0.2 and damage 100, while "bomb_type2" falls through to kOtherRow. The
        // returned reference stays valid because the rows have static storage.
        if (key == r.name) return r.row;
    }
    return kOtherRow;
}

void BombScript::Start() {
    clip = Audio::LoadClip(kSound);
    expRocksType = "ExplodeRocks";
    // This must run before the dust test below, since it fills dustExplotion from the table. It
    // also replaces whatever the reflected effect, force, radius and damage fields held before.
    SetSettings();
    if (!dustExplotion.empty()) BulletScript::SpawnEffect(kEffects + dustExplotion, transform().position());
}

void BombScript::SetSettings() {
    const Settings& s = SettingsFor(name());
    explotion = s.explotion;
    dustExplotion = s.dustExplotion;
    explosionForce = s.explosionForce;
    explosionRadius = s.explosionRadius;
    damage = s.damage;
    expRocksType = s.expRocksType;
}

void BombScript::OnCollisionEnter2D(Collision2D& collision) {
    // Two projectiles of one kind (a stick of bombs, a salvo of rockets) pass each other.
    GameObject& other = collision.gameObject();
    // Names are compared in full here, so two projectiles of different types do set each other
    // off.
    if (other.name() == name()) return;
    Detonate();
    // Both projectiles of a pair touch in the same step, but the engine tells nothing about an
    // object already going, so the other one hears it from here.
    BombScript* otherBomb = other.GetComponent<BombScript>();
    // Detonate is called directly rather than through the collision handler, so the other bomb
    // does not call back. The destroying test keeps one that has already exploded from exploding
    // again.
    if (otherBomb && otherBomb != this && !other.destroying()) otherBomb->Detonate();
}

void BombScript::Detonate() {
    BulletScript::SpawnEffect(kEffects + explotion, transform().position());
    // Effect, damage and push all use the projectile's position, so they come before the object is
    // given up to Destroy.
    HitDamage();
    Explode();
    world().Destroy(&gameObject());
}

void BombScript::HitDamage() {
    try {
        // The damage is rounded to the nearest whole number, not cut off: 99.6 would count as 100.
        BulletScript::DamageInRadius(flat(transform().position()), explosionRadius,
                                     static_cast<int>(std::lround(damage)));
    } catch (const std::exception& e) {
        // A standard exception from the damage step is only logged, so the push, the sound and the
        // removal in Detonate still follow.
        log::warn("combat", "Düzeltmen lazım. BombScript HitDamage() :{}", e.what());
    }
}

void BombScript::Explode() {
    const Vec3 p = transform().position();
    BulletScript::PushInRadius(flat(p), explosionRadius, explosionForce, true);
    // Rows without debris, such as bomb_type1, skip this step but still push and play the sound.
    if (!expRocksType.empty()) BulletScript::SpawnEffect(kDebris + expRocksType, p);
    BulletScript::PlayOnSceneAudio(clip, kSoundVolume);
}

}  // namespace tv
