#pragma once
// The transport helicopter: placed well behind the opposing front, it lands (its asset's own
// flight) and unloads six squads, then leaves.
#include "platform/core/Component.h"

namespace tv {

class Helicopter5Script : public Behaviour {
    TV_COMPONENT(Helicopter5Script, Behaviour)

public:
    static constexpr float kBehindFront = 38;
    static constexpr float kDropAt = 7;
    static constexpr float kDustAt = 3.5f;
    static constexpr float kSquadGap = 0.66f;
    static constexpr float kLifetime = 17;  // times the time scale

    bool isLeft = false;

    void Start() override;

    void DropSoldier();
    Task DropType();
    void CreateDust();

    struct Squad {
        int soldierType;
        float offset;  // for a helicopter of the right side; negated for the left
    };
    static constexpr Squad kSquads[] = {{4, 0.6f}, {4, 1.2f}, {4, 1.8f}, {4, 2.4f}, {3, 3}, {6, 3}};
};

}  // namespace tv
