#pragma once
// Which layers collide, read from the "physics" section of the project settings:
//   "gravity": [0, -9.81],
//   "collisions": {"soldierleft": ["ground", "baseblockright"], ...}
// A pair collides when either layer lists the other; layers listed nowhere collide with nothing.
// Without a "collisions" table every layer collides with every layer.
#include "platform/core/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace tv {

class CollisionMatrix {
public:
    static constexpr int kLayers = 32;

    CollisionMatrix() { masks_.fill(~0u); }

    bool collides(int a, int b) const { return (masks_[size_t(a)] >> b) & 1u; }
    void set(int a, int b, bool collide);
    uint32_t mask(int layer) const { return masks_[size_t(layer)]; }

    // Throws DataError naming `file` and the JSON pointer of a bad entry; layer names are those
    // of the loaded project settings.
    static CollisionMatrix fromJson(const nlohmann::json& physics, const std::string& file);
    static Vec2 gravityFromJson(const nlohmann::json& physics, const std::string& file);

private:
    std::array<uint32_t, kLayers> masks_{};
};

}  // namespace tv
