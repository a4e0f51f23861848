/*
 * Registers a collider with its world's PhysicsSystem while it is enabled and passes later changes
 * on. A new offset or trigger flag marks the shape for rebuilding, friction and bounciness go
 * straight to the fixtures, and density only asks for the body's mass again. While system_ or
 * record_ is null the setters just store the value. The bounds come from running shapes() into a
 * sink that grows a box.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/ReflectPrivate.h"
#include "platform/physics/detail/BodyRecord.h"

#include <limits>

namespace tv {
namespace {

class BoundsSink final : public ShapeSink {
public:
    void circle(Vec2 c, float r) override {
        add(c - Vec2(r));
        add(c + Vec2(r));
    }
    void polygon(const Vec2* points, int count) override {
        for (int i = 0; i < count; ++i) add(points[i]);
    }
    void edge(Vec2 a, Vec2 b) override {
        add(a);
        add(b);
    }
    // lo starts at the largest float and hi at the lowest, so lo stays above hi until a first
    // point is added.
    bool empty() const { return lo.x > hi.x; }

    Vec2 lo{std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest()};

private:
    void add(Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

}  // namespace

TV_REFLECT_PRIVATE(Collider2D) {
    r.field("offset", &Collider2D::offset_);
    r.field("isTrigger", &Collider2D::isTrigger_);
    r.field("friction", &Collider2D::friction_);
    r.field("bounciness", &Collider2D::bounciness_);
    r.field("density", &Collider2D::density_);
}

Collider2D::~Collider2D() {
    // A collider destroyed while registered must leave here, or the system would keep a dangling
    // pointer.
    if (system_) system_->removeCollider(*this);
}

void Collider2D::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject().world())) s->addCollider(*this);
}

void Collider2D::OnDisable() {
    if (system_) system_->removeCollider(*this);
}

void Collider2D::shapeChanged() {
    if (system_) system_->markDirty(*this);
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setIsTrigger(bool trigger) {
    // An unchanged flag returns early to spare a rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    for (detail::Fixture* f : fixtures_) toB2(f)->SetFriction(friction);
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (detail::Fixture* f : fixtures_) toB2(f)->SetRestitution(bounciness);
}

void Collider2D::setDensity(float density) {
    density_ = density;
    if (record_) record_->massDirty = true;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return record_ ? record_->rb : nullptr;
}

Bounds Collider2D::bounds() const {
    const glm::mat4 m = transform().localToWorld();
    BoundsSink sink;
    shapes(sink, Affine2::fromMatrix(m));
    Bounds b;
    b.center.z = m[3].z;
    if (sink.empty()) {
        // Nothing was emitted, as for an edge chain of one point, so the box sits at the object's
        // position.
        b.center = Vec3(m[3]);
        return b;
    }
    b.center = Vec3((sink.lo + sink.hi) * 0.5f, m[3].z);
    b.size = Vec3(sink.hi - sink.lo, 0);
    return b;
}

}  // namespace tv
