#pragma once
// A tap on the battlefield that is not a drag of the view selects the player's unit nearest to it.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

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
};

}  // namespace tv
