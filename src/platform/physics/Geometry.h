#pragma once
// 2D affine maps and the outline of collider shapes, shared by the physics bridge and bounds.
#include "platform/core/Types.h"

#include <glm/mat2x2.hpp>
#include <glm/mat4x4.hpp>

#include <array>
#include <vector>

namespace tv {

// p -> m * p + t. The x/y part of an object's world matrix: rotation, scale and mirroring.
struct Affine2 {
    glm::mat2 m{1.0f};
    Vec2 t{0, 0};

    Vec2 operator()(Vec2 p) const { return m * p + t; }
    static Affine2 fromMatrix(const glm::mat4& w) { return {glm::mat2(Vec2(w[0]), Vec2(w[1])), Vec2(w[3])}; }
    // The larger of the lengths the two axes are scaled by (circles scale by it).
    float maxScale() const;
    bool mirrored() const { return glm::determinant(m) < 0; }
    friend bool operator==(const Affine2&, const Affine2&) = default;
    bool near(const Affine2& o, float eps) const;
};

// A rigid frame (position and angle in radians), the pose of a simulated body.
struct Frame2 {
    Vec2 p{0, 0};
    float angle = 0;
    // The map from world space into this frame's local space, composed with `world`.
    Affine2 localOf(const Affine2& world) const;
};

// Splits an object's linear part into a body angle and what is left (scale, mirroring, shear):
// m = R(angle) * rest. A mirrored map keeps its mirror in `rest`, as a negative x scale.
Frame2 frameOf(const Affine2& world, glm::mat2* rest = nullptr);

// Receives the convex pieces of a collider in some space.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void circle(Vec2 center, float radius) = 0;
    virtual void polygon(const Vec2* points, int count) = 0;  // convex, at most 8 points
    virtual void edge(Vec2 a, Vec2 b) = 0;
};

namespace geometry {

inline constexpr int kMaxPolygonPoints = 8;

float signedArea(const std::vector<Vec2>& points);
bool isConvex(const std::vector<Vec2>& points);
// Convex pieces of a simple polygon (either winding): itself when it is convex and small enough,
// fans of at most 8 points for a larger convex one, triangles by ear clipping otherwise.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& points);

}  // namespace geometry
}  // namespace tv
