/*
 * Keeps one 32-bit mask per layer, where bit b of mask a says that a and b collide, and fills the
 * masks from the physics settings. set() writes both directions, so the table stays symmetric and
 * the order of a pair does not matter. Bad entries throw DataError with the file and the place of
 * the entry.
 */
#include "platform/physics/CollisionMatrix.h"

#include "platform/core/ProjectSettings.h"
#include "platform/core/Reflection.h"

#include <nlohmann/json.hpp>

namespace tv {

void CollisionMatrix::set(int a, int b, bool collide) {
    // Layers outside 0 to 31 are ignored; they would index past masks_ or shift by an invalid
    // amount.
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
    if (collide) {
        // For layers 1 and 3, mask 1 gains 8 (bit 3) and mask 3 gains 2 (bit 1).
        masks_[size_t(a)] |= 1u << b;
        masks_[size_t(b)] |= 1u << a;
    } else {
        masks_[size_t(a)] &= ~(1u << b);
        masks_[size_t(b)] &= ~(1u << a);
    }
}

CollisionMatrix CollisionMatrix::fromJson(const nlohmann::json& physics, const std::string& file) {
    CollisionMatrix m;
    if (physics.is_null()) return m;
    if (!physics.is_object()) throw DataError(file, "/physics", "expected an object");
    auto it = physics.find("collisions");
    if (it == physics.end()) return m;
    if (!it->is_object()) throw DataError(file, "/physics/collisions", "expected an object of layer lists");
    // The default has every pair on, so a table that is present must start from none. An empty
    // table therefore means that nothing collides.
    m.masks_.fill(0);
    auto layerOf = [&](const std::string& name, const std::string& ptr) {
        const int i = ProjectSettings::layerIndex(name);
        if (i < 0) throw DataError(file, ptr, "unknown layer '" + name + "'");
        return i;
    };
    for (auto row = it->begin(); row != it->end(); ++row) {
        const std::string ptr = "/physics/collisions/" + row.key();
        // This must come before layerOf, which would reject such a key as an unknown layer.
        if (row.key().rfind('_', 0) == 0) continue;  // "_comment" and the like
        const int a = layerOf(row.key(), ptr);
        if (!row->is_array()) throw DataError(file, ptr, "expected an array of layer names");
        for (size_t i = 0; i < row->size(); ++i) {
            const auto& name = (*row)[i];
            const std::string eptr = ptr + "/" + std::to_string(i);
            if (!name.is_string()) throw DataError(file, eptr, "expected a layer name");
            // Listing a pair twice, or from both sides, sets the same bits again and does no harm.
            m.set(a, layerOf(name.get<std::string>(), eptr), true);
        }
    }
    return m;
}

Vec2 CollisionMatrix::gravityFromJson(const nlohmann::json& physics, const std::string& file) {
    const Vec2 standard{0, -9.81f};
    // A section that is not an object gives the standard gravity here, while fromJson throws for
    // one that is neither null nor an object.
    if (!physics.is_object()) return standard;
    auto it = physics.find("gravity");
    if (it == physics.end()) return standard;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw DataError(file, "/physics/gravity", "expected [x, y]");
    try {
        return {readFloat((*it)[0]), readFloat((*it)[1])};
    } catch (const ValueError& e) {
        throw DataError(file, "/physics/gravity", e.what());
    }
}

}  // namespace tv
