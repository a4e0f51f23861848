#pragma once
// A bombing run: the aircraft flies straight across and, dropmesafe before the target point,
// releases a stick of dropCount bombs dropwaittime apart. It removes itself after a fixed time.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <string>

namespace tv {

class AircraftScript : public Behaviour {
    TV_COMPONENT(AircraftScript, Behaviour)

public:
    static constexpr float kLifetime = 10;  // times the time scale

    float speed = 4;
    Vec2 targetPos{0, 0};
    bool isDropped = false;
    float dropwaittime = 0;
    int dropCount = 0;
    float dropmesafe = 9;
    std::string bombname = "bomb_type3";
    float bombspeed = 2.5f;
    bool isLeft = false;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void DropBomb();
    Task StartBomb();
    // The enemy's aircraft fly the other way: the factory reverses their drive.
    void ReverseDrive();

    // Whether an aircraft at x has reached the start of its run.
    bool RunDue(float x) const;
};

}  // namespace tv
