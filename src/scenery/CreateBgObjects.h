#pragma once
// Lays a row of dim decorations (wire, rocks, wrecks) from startPosX to the right when the scene
// starts, 2 to 12 units apart, behind the ground.
#include "platform/core/Component.h"

#include <vector>

namespace tv {

class CreateBgObjects : public Behaviour {
    TV_COMPONENT(CreateBgObjects, Behaviour)

public:
    int itemcount = 0;
    std::vector<Ref<GameObject>> objects;
    float startPosX = 0;

    void Start() override;

    static constexpr int kSortingOrder = -50;
    // (72, 53, 53, alpha 141) out of 255.
    static constexpr Color kColor{72 / 255.0f, 53 / 255.0f, 53 / 255.0f, 141 / 255.0f};
};

}  // namespace tv
