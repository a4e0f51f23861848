#pragma once
// A transport vehicle: drives its wheels towards the enemy, stops when the other side's front
// unit is within sight (`gorusmesafe`), unloads its series of squads through the factory, turns
// round and drives home, where it disappears. It never fires. An enemy vehicle is mirrored and
// has its `motorSpeed` negated by the factory, so the same code drives it towards -x.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Types.h"

#include <array>

namespace tv {

class HealthBarScript;
class Collider2D;

class VehicleScript : public Behaviour {
    TV_COMPONENT(VehicleScript, Behaviour)

public:
    static constexpr float kLifetime = 60;      // seconds, whatever happens meanwhile
    static constexpr float kUnloadGap = 0.66f;  // seconds between two squads of a series
    static constexpr float kBulletDamage = 10;

    float gorusmesafe = 20;
    Ref<GameObject> enem;
    float motorSpeed = 850;
    bool isBacking = false;
    float diff = 0;
    bool isLeft = false;
    Ref<HealthBarScript> hbs;

    // One unloading series: soldier types in order and where they land, ahead of the vehicle's x
    // in its own frame (the offset is added to x for both sides).
    struct DropSeries {
        std::array<int, 6> types{};
        int count = 0;
        float offset = 0;
    };
    // Series 1 to 5; any other number gives an empty series.
    static DropSeries SeriesFor(int type);
    // The first of "type1" .. "type5" in the object name; 0 when there is none.
    static int TypeInName(const std::string& objectName);
    // Where the wreck burns relative to the vehicle, by name.
    static Vec2 BurnOffset(const std::string& objectName);

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void MoveOrder();
    void StopOrder();
    void Die();
    void CheckEnemy();
    void DropSoldier();
    void ReturnBack();
    void MoveCar();
    void StopCar();
    void AddDust();
    void RemoveDust();
    Task DropType1();
    Task DropType2();
    Task DropType3();
    Task DropType4();
    Task DropType5();
    Vec3 GetBurnPos() const;

private:
    Task drop(int series);
};

}  // namespace tv
