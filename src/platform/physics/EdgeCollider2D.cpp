/*
 * Emits a chain of points as separate edges and marks the shape for rebuilding when the points
 * change.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/physics/ReflectPrivate.h"

namespace tv {

TV_REFLECT_PRIVATE(EdgeCollider2D) {
    r.field("points", &EdgeCollider2D::points_);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider2D::shapes(ShapeSink& sink, const Affine2& toSpace) const {
    // Written as i + 1 < size because size - 1 would wrap on an empty list; four points give three
    // edges.
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        sink.edge(toSpace(points_[i] + offset()), toSpace(points_[i + 1] + offset()));
}

}  // namespace tv
