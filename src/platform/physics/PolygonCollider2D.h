#pragma once
#include "platform/physics/Collider2D.h"

namespace tv {

// A simple polygon of any size and winding; concave ones are split into convex pieces.
class PolygonCollider2D : public Collider2D {
    TV_COMPONENT(PolygonCollider2D, Collider2D)

public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    void shapes(ShapeSink& sink, const Affine2& toSpace) const override;

private:
    static void reflect(Reflector<PolygonCollider2D>& r);
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace tv
