#pragma once
// Explosion debris: throws a handful of randomly sized rock fragments and leaves a crater
// ("Prefabs/Cukur") on the ground under the blast.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace tv {

class ExplodeRocks : public Behaviour {
    TV_COMPONENT(ExplodeRocks, Behaviour)

public:
    static constexpr const char* kCrater = "Prefabs/Cukur";
    static constexpr float kCraterY = -2.7f;  // just under the ground surface
    static constexpr float kLifetime = 6;     // × the time scale, in game time

    std::vector<Ref<GameObject>> prefabArray;
    int numberOfPrefabsToInstantiate = 5;
    Vec3 minSize{0.5f, 0.5f, 0.5f};
    Vec3 maxSize{2, 2, 2};
    Vec3 randomScale{0, 0, 0};

    void Start() override;
};

}  // namespace tv
