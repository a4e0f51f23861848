#pragma once
// A field gun: 2.3 s after it is placed it lobs one shell on a ballistic arc at the strike point
// (the player's) or the player's front unit (the enemy's), then it is removed.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>

namespace tv {

class CannonScript : public Behaviour {
    TV_COMPONENT(CannonScript, Behaviour)

public:
    static constexpr float kLaunchDelay = 2.3f;
    static constexpr float kRangeDivisor = 2.2f;

    Ref<GameObject> arrow;
    float angle = 0;
    float throwangle = 25;  // degrees above the line of sight; the child "Gun"'s z rotation
    std::string bulletname;
    Ref<GameObject> trgt;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void Launch();
    void LaunchBomb(float distance);

    // The launch speed of the range formula range = v² sin 2θ / g; 0 when the angle gives no range.
    static float LaunchSpeed(float gravity, float distance, float throwangleDegrees);
    // The shell asset for a cannon's name: "bullet_cannon" for type 1, "bullet_cannonN" otherwise.
    static std::string ShellFor(const std::string& cannonName);

private:
    bool isLeft() const;
};

}  // namespace tv
