#pragma once
// One soldier of either side: walks towards the enemy, stops and fires its child "Gun" when the
// other side's front unit comes within sight, kneels and stands at random while fighting, takes
// bullet hits through its health bar and leaves a ragdoll when it dies.
//
// The per-type settings (speed, sight, spread, ragdoll) are asset settings of the soldier
// prefabs; ResetSettings copies them from the prefab of the type its name carries. The factory
// calls it on every new soldier; a soldier placed in a scene calls it itself when it starts.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"
#include "settings/Side.h"

#include <string>
#include <string_view>

namespace tv {

class Animator;
class Collider2D;
class HealthBarScript;

// The same three words are the animation triggers "isStanding", "isRunning" and "isSitting".
enum class SoldierPosition { isStanding = 0, isRunning = 1, isSitting = 2 };

class SoldierScript : public Behaviour {
    TV_COMPONENT(SoldierScript, Behaviour)

public:
    static constexpr const char* kFolder = "Prefabs/Supports/Soldiers/";
    static constexpr const char* kRagdollFolder = "Prefabs/Other/";
    static constexpr const char* kDefaultRagdoll = "ragdoll_body";
    static constexpr const char* kType4Ragdoll = "ragdoll_bodyc";
    static constexpr const char* kGrenade = "Prefabs/Bullets/bullet_grenade";
    // Soldier types with a settings prefab: "soldier_type1" to "soldier_type6".
    static constexpr int kSettingsTypes = 6;

    Ref<Animator> animator;
    float runspeed = 2;      // world units per second; also sets the reaction delays
    float gorusmesafe = 12;  // sight range along x
    Ref<GameObject> enem;
    Ref<GameObject> soldiergun;
    float rndcheckenemy = 1;  // seconds between target checks
    bool moveOrder = false;
    bool isDead = false;
    SoldierPosition position = SoldierPosition::isStanding;
    float diff = 10;  // last horizontal distance to the target
    Ref<HealthBarScript> hbs;
    Vec3 dir{0, 0, 0};
    float angle = 0;         // last aiming tilt, degrees
    float rndIsabet = 1.8f;  // aiming spread, degrees
    std::string strRagdoll = kDefaultRagdoll;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void ResetSettings();
    void MoveOrder();
    void StopOrder();
    void Move();
    void Stop();
    void RunSoldier();
    void SitSoldier();
    void StandSoldier();
    void CheckEnemy();
    void Die();
    void LaunchBomb(float distance);

    bool isLeft() const { return sideOf(gameObject()) == Side::Left; }
    // The prefab whose settings a soldier of this name takes: types 1 and 2 are tested first,
    // then 3 to 6; every other name keeps its own settings (empty result).
    static std::string SettingsPrefabFor(std::string_view objectName);
    // The aiming spread for a signed horizontal distance to the target.
    static float SpreadFor(float dirX, float rndIsabet);
    // Builds the ragdoll prefabs soldiers leave (with their sprites) at the battle's start, so
    // that the first deaths do not read and parse them inside a frame.
    static void PreloadRagdolls();

private:
    void face(float tilt);
    bool settingsReset_ = false;  // the factory called ResetSettings
};

}  // namespace tv
