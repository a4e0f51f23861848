#pragma once
// A tap on the battlefield that is not a drag of the view selects the player's unit nearest to it.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <cstdint>

namespace tv {

class ClickDetector : public Behaviour {
    TV_COMPONENT(ClickDetector, Behaviour)

public:
    Vec2 mousepos1{0, 0};
    Vec2 mousepos2{0, 0};

    // The view moved this far or more between press and release: the gesture was a drag.
    static constexpr float kDragDistance = 0.5f;

    void Update() override;

    // The object tagged "left" nearest to `p` in x and y; the first found on equal distances.
    GameObject* NearestOwnUnit(Vec2 p) const;

    // The press going on now belongs to another control on the battlefield (the target marker
    // dragged to where a strike goes): its release selects nothing.
    void ClaimPress();
    static void ClaimPress(World& world);

private:
    // Frames, so that the claim holds whichever of the two components sees the press first.
    int64_t pressedAt_ = -1;
    int64_t claimedAt_ = -1;
};

}  // namespace tv
