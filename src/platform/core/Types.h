#pragma once
// Small value types shared by the engine and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <variant>

namespace tv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// "#RRGGBB" (opaque) or "#RRGGBBAA"; false, leaving `out` alone, for anything else.
bool parseHexColor(std::string_view text, Color& out);

// An axis-aligned box in world units (sprite and collider bounds); z carries depth.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};
    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool Contains(Vec3 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

class GameObject;

// The argument of a message or a named operation: none, int, float, bool, string, an object or a
// pair of floats. An object is only good for the call it is passed to: data never holds one.
using Value = std::variant<std::monostate, int, float, bool, std::string, GameObject*, Vec2>;

// Declared here so behaviours can receive contacts without the core knowing the physics.
class Collider2D;
struct Collision2D;

}  // namespace tv
