/*
 * Turns a box of a given size, centred on the collider's offset, into one polygon, and marks the
 * shape for rebuilding when the size changes.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/ReflectPrivate.h"

namespace tv {

TV_REFLECT_PRIVATE(BoxCollider2D) {
    r.field("size", &BoxCollider2D::size_,
            [](Vec2 s) { return s.x > 0 && s.y > 0 ? nullptr : "a box's width and height must be above 0"; });
}

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::shapes(ShapeSink& sink, const Affine2& toSpace) const {
    const Vec2 h = size_ * 0.5f, o = offset();
    // Counter-clockwise before mapping: size (2, 1) at offset (0, 0) runs from (-1, -0.5) to (1,
    // 0.5).
    const Vec2 corners[4] = {toSpace(o + Vec2(-h.x, -h.y)), toSpace(o + Vec2(h.x, -h.y)),
                             toSpace(o + Vec2(h.x, h.y)), toSpace(o + Vec2(-h.x, h.y))};
    sink.polygon(corners, 4);
}

}  // namespace tv
