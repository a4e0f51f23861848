#pragma once
// An attack helicopter, on the unit's first child (the body): it carries the unit's root across
// the battlefield and fires its gun in bursts at the enemy front when that is ahead and in range.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class HelicopterScript : public Behaviour {
    TV_COMPONENT(HelicopterScript, Behaviour)

public:
    static constexpr float kCheckEvery = 0.5f;
    static constexpr float kLifetime = 25;  // times the time scale

    float speed = 4;
    Ref<GameObject> gun;
    Ref<GameObject> enem;
    float diff = 0;
    float gorusmesafe = 3;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void CheckEnemy();
    void ReverseDrive();

    // The firing window: the enemy at enemyX is more than a quarter of the range ahead of a
    // helicopter at x facing right (left) or left, and less than the range away.
    static bool InWindow(bool left, float x, float enemyX, float range);
};

}  // namespace tv
