#pragma once
// A rocket launcher truck: it fires rockets up out of its rack on a timetable by type, and later
// the strike falls out of the sky onto the target. Bullets wear it down; a dead launcher burns,
// launches no more, keeps its pending strikes and fades out.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace tv {

class HealthBarScript;

class BallisticScript : public Behaviour {
    TV_COMPONENT(BallisticScript, Behaviour)

public:
    static constexpr float kStrikeHeight = 20;
    static constexpr float kSpread = 3.2f;
    static constexpr int kBulletDamage = 10;

    Ref<GameObject> point;
    std::string rocketname = "Rocket1";
    Ref<HealthBarScript> hbs;
    float fark = 0;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnDestroy() override;

    void FireRocket();
    void DropRocket();
    void DestroyAfterWhile();
    void Die();
    Vec3 GetBurnPos() const;

    struct Timetable {
        const char* rocket;
        std::vector<float> launches;  // seconds after creation
        std::vector<float> strikes;
    };
    // By the first fragment "type1" … "type5" of the launcher's name; type 1 for any other.
    static const Timetable& TimetableFor(const std::string& launcherName);
    static Vec2 BurnOffset(const std::string& launcherName);

private:
    bool isLeft() const;
    bool heavy() const;
    bool dead_ = false;
    bool mirrorLaunch_ = false;
};

}  // namespace tv
