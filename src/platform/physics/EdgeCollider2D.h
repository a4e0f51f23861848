#pragma once
#include "platform/physics/Collider2D.h"

namespace tv {

// An open chain of segments, solid from both sides (ground lines, walls).
class EdgeCollider2D : public Collider2D {
    TV_COMPONENT(EdgeCollider2D, Collider2D)

public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    void shapes(ShapeSink& sink, const Affine2& toSpace) const override;

private:
    static void reflect(Reflector<EdgeCollider2D>& r);
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace tv
