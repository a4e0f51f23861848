/*
 * Emits one circle around the mapped offset and marks the shape for rebuilding when the radius
 * changes.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/ReflectPrivate.h"

namespace tv {

TV_REFLECT_PRIVATE(CircleCollider2D) {
    r.field("radius", &CircleCollider2D::radius_,
            [](float r) { return r > 0 ? nullptr : "a circle's radius must be above 0"; });
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CircleCollider2D::shapes(ShapeSink& sink, const Affine2& toSpace) const {
    // Radius 0.5 under a scale of (2, 3) becomes 1.5.
    sink.circle(toSpace(offset()), radius_ * toSpace.maxScale());
}

}  // namespace tv
