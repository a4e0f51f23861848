#pragma once
// Tanks and panzers: drive towards the enemy, turn the turret to the other side's front unit, fire
// the main gun while it is within sight (`gorusmesafe`) and halt to fire both guns within half of
// it. An enemy tank is mirrored and has its `motorSpeed` negated by the factory.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Types.h"

#include <string>

namespace tv {

class HealthBarScript;
class Collider2D;

class TankScript : public Behaviour {
    TV_COMPONENT(TankScript, Behaviour)

public:
    static constexpr const char* kDefaultShell = "bullet_tank1b";
    static constexpr float kShellForce = 1700;
    static constexpr float kAimRaise = 0.48f;
    static constexpr float kMainCone = 5;     // degrees off the tank's x axis the turret follows
    static constexpr float kSecondCone = 30;  // the same for the second gun
    static constexpr float kBulletDamage = 10;

    float gorusmesafe = 35;
    Ref<GameObject> enem;
    float motorSpeed = 850;
    bool isBacking = false;
    float diff = 0;
    Ref<GameObject> gun;
    Ref<GameObject> gun2;
    Ref<GameObject> silah;
    Ref<GameObject> silah2;
    Vec3 targetPosition{0, 0, 0};
    bool moveOrder = true;
    bool isLeft = false;
    Ref<HealthBarScript> hbs;
    std::string bulletName;
    float angleSilah = 0;
    float angleSilah2 = 0;
    Vec3 targetDirection{0, 0, 0};
    Vec3 targetDirection2{0, 0, 0};
    bool canShoot = true;

    // Where the wreck burns relative to the tank, by name.
    static Vec2 BurnOffset(const std::string& objectName);
    // |angle| in degrees between `direction` and the x axis; 0 for a zero vector.
    static float AngleToAxis(Vec3 direction);

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void MoveOrder();
    void StopOrder();
    void Die();
    void CheckEnemy();
    void MoveCar();
    void StopCar();
    void AddDust();
    void RemoveDust();
    void Shoot();
    void Shoot2();
    void ShootGun();
    Task DisableShootingForSeconds(float seconds);
    Vec3 GetBurnPos() const;
    void ReturnBack();

private:
    void aim(GameObject* pivot, Vec3& direction, float& angle, float cone);
};

}  // namespace tv
