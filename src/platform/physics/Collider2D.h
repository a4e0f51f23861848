#pragma once
// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or above
// it; with none it is static, fixed where its object stands. Its shape follows the object's
// world scale, so a negative x scale (or a half turn about y) mirrors it.
#include "platform/core/Component.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace tv {

namespace detail {
struct Fixture;  // a Box2D fixture, known only inside the physics library
}  // namespace detail
class PhysicsSystem;
class Rigidbody2D;
struct BodyRecord;

class Collider2D : public Behaviour {
    TV_COMPONENT(Collider2D, Behaviour)

public:
    ~Collider2D() override;

    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    // A trigger reports entering and leaving but does not push.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // Used for the body's mass only when the body computes it (Rigidbody2D::useAutoMass).
    float density() const { return density_; }
    void setDensity(float density);

    // The world box around the shape where the object stands now.
    Bounds bounds() const;
    // The body this collider moves with; null for a static collider or when not simulated.
    Rigidbody2D* attachedRigidbody() const;

    // The shape's convex pieces mapped by `toSpace` (from this object's local space).
    virtual void shapes(ShapeSink& sink, const Affine2& toSpace) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    // The shape's data changed: rebuild it before the next physics step.
    void shapeChanged();

private:
    friend class PhysicsSystem;
    static void reflect(Reflector<Collider2D>& r);

    Vec2 offset_{0, 0};
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    PhysicsSystem* system_ = nullptr;  // set while registered
    BodyRecord* record_ = nullptr;     // the body its fixtures are on
    std::vector<detail::Fixture*> fixtures_;
    Affine2 local_;     // shape space -> body space, as last built
    uint64_t seq_ = 0;  // registration order, for stable ordering of results
    bool dirty_ = false;
};

}  // namespace tv
