/*
 * Fires bursts of bullets for whatever unit the gun hangs under. Start finds that unit and takes
 * from it the side, the bullet cap and the shot sound; Shoot then starts Burst, a coroutine that
 * spawns the bullets on a timetable. The field count links them: it numbers the shots and also
 * marks the gun as busy, so it has to return to 0 before another burst can begin.
 */
#include "machines/GunScript.h"
#include "platform/core/Names.h"

#include "battle/BattleState.h"
#include "effects/ObjectPool.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "settings/Side.h"

#include <string_view>

namespace tv {

TV_REFLECT(GunScript) {
    r.field("bulletName", &GunScript::bulletName);
    r.field("shootCount", &GunScript::shootCount);
    r.field("shootWaitTime", &GunScript::shootWaitTime);
    r.field("volume", &GunScript::volume);
    r.op("Shoot", &GunScript::Shoot);
    r.op("ShootCannon2", &GunScript::ShootCannon2);
}

namespace {

constexpr const char* kSounds = "Sounds/AllSounds/";

struct ShotSound {
    const char* bullet;
    const char* clip;
    float leftVolume;
    float rightVolume;
};

// The player's guns are louder than the enemy's.
constexpr ShotSound kShotSounds[] = {
    {"bullet_soldier1", "shtbullet2", 1, 0.4f},
    {"bullet_soldier_sniper", "shtsniper", 0.65f, 0.3f},
    {"bullet_soldier_commando", "shtcommando", 1.2f, 0.7f},
    {"bullet_soldier_machine", "shtcommando", 1.2f, 0.7f},
    {"bullet_antitank", "shtantitank", 2, 1},
    {"bullet_panzer1", "shtantitank", 1.5f, 1},
};

}  // namespace

// Matches by substring, so a name with a suffix such as "(Clone)" still finds its cap. Names that
// match nothing get 7.
int GunScript::LimitFor(const std::string& ownerName) {
    if (contains(ownerName, "soldier_type5")) return 7;
    if (contains(ownerName, "soldier_type3")) return 9;
    for (std::string_view heli :
         {"helicopter_type1", "helicopter_type2", "helicopter_type3", "helicopter_type4"}) {
        if (contains(ownerName, heli)) return 20;
    }
    return 7;
}

void GunScript::Start() {
    // Climbs to the nearest object that has a side, or to the root if none has.
    GameObject* top = &gameObject();
    while (top->parent() && sideOf(*top) == Side::None) top = top->parent();
    topParent = top;
    parentTag = top->tag();
    bulletPref = bulletName.empty() ? nullptr : Assets::LoadPrefab(kBulletFolder + bulletName);
    aSource = gameObject().GetComponent<AudioSource>();
    if (!aSource) aSource = &gameObject().AddComponent<AudioSource>();
    // Needs topParent, set above, because the side picks the volume. For a bullet in the table
    // this call also overwrites the volume field.
    aClip = GetAudioClip();
    maxGunLimit = LimitFor(top->name());
}

void GunScript::OnDisable() {
    // The burst stopped with the object; a gun shown again must not stay "bursting" for good.
    count = 0;
}

AudioClipPtr GunScript::GetAudioClip() {
    const bool left = topParent && sideOf(*topParent) == Side::Left;
    for (const ShotSound& s : kShotSounds) {
        if (bulletName != s.bullet) continue;
        volume = left ? s.leftVolume : s.rightVolume;
        return Audio::LoadClip(std::string(kSounds) + s.clip);
    }
    return nullptr;
}

void GunScript::Shoot() {
    // A call during a burst is dropped, not queued, so callers may repeat Shoot freely.
    if (!isActiveAndEnabled() || count != 0) return;
    StartCoroutine(Burst());
}

Task GunScript::Burst() {
    // The first shot goes at once; a skipped shot still counts towards the burst. Shots are timed
    // from the burst's start, so frame rounding does not add up over a long burst.
    const double start = world().clock().time;
    while (static_cast<float>(count) < shootCount) {
        // The cap counts tagged bullets in the whole scene, not just this gun's. A shot over the
        // cap is lost together with its sound.
        const bool underCap =
            world().FindGameObjectsWithTag(kBulletTag).size() < static_cast<size_t>(maxGunLimit);
        if (underCap && bulletPref) {
            GameObject& shot =
                world().Instantiate(*bulletPref, transform().position(), transform().rotation());
            bullet = &shot;
            // A gun under no side's unit fires the enemy's bullets.
            const Side side = sideFromTag(parentTag) == Side::Left ? Side::Left : Side::Right;
            setLayerTree(&shot, sideLayer(SideLayerFamily::Bullet, side));
            if (aSource) {
                aSource->Stop();
                // Table volumes above 1 are played at 1, so 1.2 and 2 sound equally loud here.
                if (aClip) aSource->PlayOneShot(aClip, volume > 1 ? 1.0f : volume);
            }
        }
        ++count;
        // With 5 shots 0.2 apart, they fall at 0, 0.2, 0.4, 0.6 and 0.8, and the gun is free again
        // at 1.0, since the last shot is waited out too. The tiny slack keeps rounding from
        // costing an extra frame.
        const double due = start + static_cast<double>(count) * shootWaitTime - 1e-6;
        co_await WaitUntil([this, due] { return world().clock().time >= due; });
    }
    count = 0;
}

void GunScript::ShootCannon2() {
    const Vec3 p = transform().position();
    if (ObjectPool* pool = ObjectPool::Instance())
        bullet = pool->GetObject("bullet_cannon", {p.x, p.y, 0}, transform().rotation());
}

}  // namespace tv
