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

// The argument of a message or a named operation: none, int, float, bool or string.
using Value = std::variant<std::monostate, int, float, bool, std::string>;

// Declared here so behaviours can receive contacts without the core knowing the physics.
class Collider2D;
struct Collision2D;

}  // namespace tv
