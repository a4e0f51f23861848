/*
 * Drives one infantry soldier through running, fighting and dying. ResetSettings copies the values
 * of the soldier's type from a settings prefab and starts the repeating CheckEnemy, which decides
 * each time between shooting at the target named by GameManager and moving on. Move and Stop only
 * book a delayed RunSoldier or SitSoldier, and Update walks while position is isRunning. Bullets
 * reach the health bar through the trigger contact, and the bar's death message ends in Die.
 */
#include "combat/SoldierScript.h"
#include "platform/core/Names.h"

#include "battle/GameManager.h"
#include "combat/BulletSettings.h"
#include "combat/HealthBarScript.h"
#include "flow/SoundManager.h"
#include "machines/GunScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

namespace tv {

TV_REFLECT(SoldierScript) {
    r.field("runspeed", &SoldierScript::runspeed);
    r.field("gorusmesafe", &SoldierScript::gorusmesafe);
    r.field("rndcheckenemy", &SoldierScript::rndcheckenemy);
    r.field("moveOrder", &SoldierScript::moveOrder);
    r.field("position", &SoldierScript::position);
    r.field("rndIsabet", &SoldierScript::rndIsabet);
    r.field("strRagdoll", &SoldierScript::strRagdoll);
    // Invoke and InvokeRepeating below name these operations by string, so renaming one means
    // changing both places.
    r.op("ResetSettings", &SoldierScript::ResetSettings);
    r.op("MoveOrder", &SoldierScript::MoveOrder);
    r.op("StopOrder", &SoldierScript::StopOrder);
    r.op("Move", &SoldierScript::Move);
    r.op("Stop", &SoldierScript::Stop);
    r.op("RunSoldier", &SoldierScript::RunSoldier);
    r.op("SitSoldier", &SoldierScript::SitSoldier);
    r.op("StandSoldier", &SoldierScript::StandSoldier);
    r.op("CheckEnemy", &SoldierScript::CheckEnemy);
    r.op("Die", &SoldierScript::Die);
    r.op("LaunchBomb", &SoldierScript::LaunchBomb);
}

namespace {

// Below this last distance a soldier never starts running again, even under an order.
constexpr float kCloseRange = 7;
// Reaction delays are the walking speed over this.
constexpr float kReactionDivisor = 7;
constexpr float kRagdollLift = 1.1f;
constexpr float kGrenadeLift = 1;
constexpr float kThrowAngle = 45;
constexpr float kThrowFactor = 0.92f;

struct RadioCall {
    const char* clip;
    float volume;
};
constexpr RadioCall kRadioCalls[] = {
    {"Sounds/RadioSounds/radiosound9", 1},
    {"Sounds/RadioSounds/radiosound4", 1},
    {"Sounds/RadioSounds/radiosound8", 0.3f},
};

}  // namespace

// "soldier_type2(Clone)" gives kFolder + "soldier_type2". The lowest matching number wins, and a
// name with no match gives an empty string, which ResetSettings takes as no prefab to load.
std::string SoldierScript::SettingsPrefabFor(std::string_view objectName) {
    for (int type = 1; type <= kSettingsTypes; ++type) {
        const std::string name = "type" + std::to_string(type);
        if (contains(objectName, name)) return std::string(kFolder) + "soldier_" + name;
    }
    return {};
}

// With spread 4, a target at dirX 16 gets 2, while one at 5 or at -16 gets the full 4. The root
// narrows only spreads above 1.
float SoldierScript::SpreadFor(float dirX, float spread) {
    // dirX is signed: a right-side soldier's target lies to its left, so it always aims with the
    // wide spread.
    return dirX < kCloseRange ? spread : std::sqrt(spread);
}

// Collects the ragdoll names Die may ask for: the two fixed ones and the one in each settings row.
// A settings asset that does not load is skipped.
void SoldierScript::PreloadRagdolls() {
    std::vector<std::string> names{kDefaultRagdoll, kType4Ragdoll};
    for (int type = 1; type <= kSettingsTypes; ++type) {
        const std::string settings = SettingsPrefabFor("type" + std::to_string(type));
        if (GameObject* asset = Assets::LoadPrefab(settings)) {
            if (const SoldierScript* row = asset->GetComponent<SoldierScript>())
                names.push_back(row->strRagdoll);
        }
    }
    // unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& n : names) Assets::LoadPrefab(kRagdollFolder + n);
}

// The half turn points a right-side soldier's right direction to the left, so Update and the gun
// need no case for each side.
void SoldierScript::face(float tilt) {
    transform().setEulerAngles({0, isLeft() ? 0.0f : 180.0f, tilt});
}

void SoldierScript::ResetSettings() {
    // Lets ResetSettings be called ahead of Start: Start then skips it, and the values are not
    // overwritten nor a second CheckEnemy repeat booked.
    settingsReset_ = true;
    isDead = false;
    animator = gameObject().GetComponent<Animator>();
    soldiergun = gameObject().find("Gun");

    const std::string settings = SettingsPrefabFor(name());
    // Without a prefab or a row in it, the soldier keeps the values it already has.
    if (GameObject* asset = settings.empty() ? nullptr : Assets::LoadPrefab(settings)) {
        if (const SoldierScript* row = asset->GetComponent<SoldierScript>()) {
            runspeed = row->runspeed;
            gorusmesafe = row->gorusmesafe;
            rndIsabet = row->rndIsabet;
            strRagdoll = row->strRagdoll;
        }
    }

    face(0);
    position = SoldierPosition::isRunning;
    InvokeRepeating("CheckEnemy", 0, rndcheckenemy);
}

void SoldierScript::Start() {
    if (!settingsReset_) ResetSettings();
    hbs = HealthBarScript::Of(gameObject());
    // Added after ResetSettings, which would overwrite it. It spreads a squad out and also
    // lengthens the reaction delays, since they derive from runspeed.
    runspeed += Random::Range(0.0f, 0.5f);

    if (isLeft()) {
        const RadioCall& call = kRadioCalls[Random::Range(1, 3) - 1];
        if (GameObject* holder = world().FindWithTag("AudioSource")) {
            if (AudioSource* source = holder->GetComponent<AudioSource>()) {
                source->PlayOneShot(Audio::LoadClip(call.clip), call.volume);
            }
        }
    }

    GameManager::UpdateCurrentPos(&gameObject());
    // Follows ResetSettings so that the fixed type4 ragdoll wins over the settings row.
    if (contains(name(), "type4")) strRagdoll = kType4Ragdoll;
}

void SoldierScript::Update() {
    if (position != SoldierPosition::isRunning) return;
    transform().Translate(transform().right() * (runspeed * Time::deltaTime()));
}

void SoldierScript::OnTriggerEnter2D(Collider2D& other) {
    GameObject& hit = other.gameObject();
    if (!hit.CompareTag("bullet")) return;
    BulletSettings* bullet = hit.GetComponent<BulletSettings>();
    if (!bullet || !hbs) return;
    // The first soldier takes the bullet's full power, 10 by default, and later ones take 3.
    // Damage must therefore read the power before it is lowered.
    hbs->Damage(bullet->bullet_power);
    // A bullet that goes on through the squad only grazes the next soldiers.
    bullet->bullet_power = 3;
}

void SoldierScript::CheckEnemy() {
    GameManager* gm = GameManager::instance.get();
    enem = gm ? (isLeft() ? gm->RightTarget : gm->LeftTarget).get() : nullptr;
    if (GameObject* target = enem.get()) {
        const Vec3 me = transform().position();
        const Vec3 them = target->transform().position();
        // Only the horizontal distance counts for sight. RunSoldier reads this value later, and it
        // keeps its last measurement when there is no target.
        diff = std::abs(me.x - them.x);
        if (diff < gorusmesafe) {
            if (position == SoldierPosition::isRunning) Stop();
            dir = them - me;
            const float s = SpreadFor(dir.x, rndIsabet);
            angle = Random::Range(-s, s);
            // The whole soldier is tilted before Shoot, so its gun child is already turned by the
            // random angle when it fires.
            face(angle);
            if (GameObject* gun = soldiergun.get()) {
                if (GunScript* g = gun->GetComponent<GunScript>()) g->Shoot();
            }
            // In a fight the soldier changes between sitting and standing at random. One that is
            // still running while its delayed SitSoldier is pending takes the second branch and
            // may kneel early.
            if (position == SoldierPosition::isSitting) {
                if (Random::Range(0, 5) == 0) StandSoldier();
            } else if (Random::Range(0, 7) == 0) {
                SitSoldier();
            }
            // Skips Move, so a target in sight holds the soldier even under a move order.
            return;
        }
    }
    Move();
}

void SoldierScript::Move() {
    if (!moveOrder) return;
    // Levels out the tilt left from aiming before the soldier runs.
    face(0);
    // A runspeed of 1.4 gives a delay of 0.2 seconds, so faster soldiers react later.
    Invoke("RunSoldier", runspeed / kReactionDivisor);
}

void SoldierScript::Stop() {
    // The soldier keeps walking until it kneels.
    Invoke("SitSoldier", runspeed / kReactionDivisor);
}

void SoldierScript::MoveOrder() {
    moveOrder = true;
    Move();
}

void SoldierScript::StopOrder() {
    moveOrder = false;
    Stop();
}

void SoldierScript::RunSoldier() {
    if (diff < kCloseRange || position == SoldierPosition::isRunning) return;
    if (Animator* a = animator.get()) a->SetTrigger("isRunning");
    position = SoldierPosition::isRunning;
}

void SoldierScript::SitSoldier() {
    // Several SitSoldier calls can be pending at once; this keeps the later ones from triggering
    // the animation again.
    if (position == SoldierPosition::isSitting) return;
    if (Animator* a = animator.get()) a->SetTrigger("isSitting");
    position = SoldierPosition::isSitting;
}

void SoldierScript::StandSoldier() {
    if (position == SoldierPosition::isStanding) return;
    if (Animator* a = animator.get()) a->SetTrigger("isStanding");
    position = SoldierPosition::isStanding;
}

void SoldierScript::Die() {
    // A second "Die" would otherwise leave another ragdoll and play the sound again.
    if (isDead) return;
    isDead = true;
    // Stops the CheckEnemy repeat and any pending change of position, so the dead soldier neither
    // shoots nor moves on.
    CancelInvoke();

    const Vec3 p = transform().position();
    if (GameObject* ragdoll = Assets::LoadPrefab(kRagdollFolder + strRagdoll)) {
        const float tilt = static_cast<float>(Random::Range(-25, 24));
        world().Instantiate(*ragdoll, {p.x, p.y + kRagdollLift, p.z},
                            Transform::quatFromEuler({0, isLeft() ? 0.0f : 180.0f, tilt}));
    }
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayDyingSound();
    world().Destroy(&gameObject());
}

// Throws a grenade towards the current target, raised by 45 degrees. Without a target u stays zero
// through the rotation, and the grenade is spawned but gets no push.
void SoldierScript::LaunchBomb(float distance) {
    const Vec3 p = transform().position();
    Vec2 u{0, 0};
    if (GameObject* target = enem.get()) {
        // Along the battlefield only: the depth of either unit plays no part in the throw.
        const Vec3 t = target->transform().position();
        const Vec2 d{t.x - p.x, t.y - p.y};
        // Normalizing a zero vector would divide by zero, so a target on the same spot counts as
        // no direction.
        if (glm::length(d) > 0.00001f) u = glm::normalize(d);
    }
    // The sign follows the side so that both throws rise: (1, 0) turned by 45 becomes (0.71,
    // 0.71), and (-1, 0) turned by -45 becomes (-0.71, 0.71).
    const float turn = glm::radians(isLeft() ? kThrowAngle : -kThrowAngle);
    u = {u.x * std::cos(turn) - u.y * std::sin(turn), u.x * std::sin(turn) + u.y * std::cos(turn)};

    GameObject* prefab = Assets::LoadPrefab(kGrenade);
    if (!prefab) return;
    GameObject& grenade = world().Instantiate(*prefab, {p.x, p.y + kGrenadeLift, 0}, Quat(1, 0, 0, 0));
    if (Rigidbody2D* body = grenade.GetComponent<Rigidbody2D>()) {
        const float g = glm::length(Physics2D::gravity());
        // At 45 degrees a level throw covers v * v / g, so sqrt(g * distance) just reaches the
        // distance. With g = 9.81 and distance 10 that is 9.9, cut to 9.1 by the factor; for a
        // body of mass 1 without drag this shortens the level range to about 8.5.
        body->AddForce(u * (kThrowFactor * std::sqrt(g * distance)), ForceMode2D::Impulse);
    }
}

}  // namespace tv
