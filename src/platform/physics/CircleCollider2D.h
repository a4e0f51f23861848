#pragma once
#include "platform/physics/Collider2D.h"

namespace tv {

class CircleCollider2D : public Collider2D {
    TV_COMPONENT(CircleCollider2D, Collider2D)

public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Under a non-uniform scale the circle takes the larger of the two axis scales.
    void shapes(ShapeSink& sink, const Affine2& toSpace) const override;

private:
    static void reflect(Reflector<CircleCollider2D>& r);
    float radius_ = 0.5f;
};

}  // namespace tv
