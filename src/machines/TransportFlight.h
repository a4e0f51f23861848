#pragma once
// The transport helicopter's own flight: it comes in from behind and high up, sets down at the
// point where it was placed, waits while its squads get out, and climbs away ahead.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace tv {

class TransportFlight : public Behaviour {
    TV_COMPONENT(TransportFlight, Behaviour)

public:
    float approach = 16;    // how far behind the landing point the flight starts
    float landAt = 4.5f;    // seconds after the start
    float leaveAt = 11.2f;  // seconds after the start
    float climb = 1.6f;     // units a second upwards when leaving
    float leaveSpeed = 7;   // units a second ahead when leaving
    float clearance = 1;    // height of the body above its side's base when landed

    void FixedUpdate() override;

    // Where the flight stands `t` seconds after its start.
    Vec2 At(float t) const;

private:
    bool placed_ = false;
    float elapsed_ = 0;
    Vec2 start_{0, 0};
    Vec2 landing_{0, 0};
    float ahead_ = 1;  // +1 for the player's side, -1 for the enemy's
};

}  // namespace tv
