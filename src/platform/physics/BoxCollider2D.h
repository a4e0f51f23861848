/*
 * Declares a box collider with a settable size, 1 by 1 by default, that gives its outline to a
 * ShapeSink.
 */
#pragma once
#include "platform/physics/Collider2D.h"

namespace tv {

class BoxCollider2D : public Collider2D {
    TV_COMPONENT(BoxCollider2D, Collider2D)

public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    void shapes(ShapeSink& sink, const Affine2& toSpace) const override;

private:
    static void reflect(Reflector<BoxCollider2D>& r);
    Vec2 size_{1, 1};
};

}  // namespace tv
