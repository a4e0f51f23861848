#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/ReflectPrivate.h"

namespace tv {

TV_REFLECT_PRIVATE(PolygonCollider2D) {
    r.field("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider2D::shapes(ShapeSink& sink, const Affine2& toSpace) const {
    // Split in the collider's own space, where the outline is as authored.
    for (const auto& piece : geometry::convexPieces(points_)) {
        Vec2 mapped[geometry::kMaxPolygonPoints];
        for (size_t i = 0; i < piece.size(); ++i) mapped[i] = toSpace(piece[i] + offset());
        sink.polygon(mapped, int(piece.size()));
    }
}

}  // namespace tv
