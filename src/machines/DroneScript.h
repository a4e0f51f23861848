#pragma once
// The drone: an eased glide from its start high behind its base down to the target point, one
// bomb, a second's hover, and the same glide back.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace tv {

class DroneScript : public Behaviour {
    TV_COMPONENT(DroneScript, Behaviour)

public:
    static constexpr float kStartHeight = 2.7f;
    static constexpr float kDiveHeight = 1.42f;
    static constexpr float kBehindBase = 10;
    static constexpr float kLifetime = 8;  // after the return starts, times the time scale

    float moveSpeed = 0;  // radians of glide phase per second; a leg lasts pi / moveSpeed
    float sinTime = 0;
    Vec3 current{0, 0, 0};
    Vec3 target{0, 0, 0};
    Vec3 t{0, 0, 0};
    bool isReturn = false;
    bool move = true;

    void Start() override;
    void FixedUpdate() override;

    static float evaluate(float x);
    void swap();
    void MoveBack();
};

}  // namespace tv
