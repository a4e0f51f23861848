// Shapes: a collider's convex pieces as fixtures of the body it belongs to.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/physics/Collider2D.h"

#include <cmath>

namespace tv {
namespace {

// Builds a collider's pieces as fixtures of one body. Fixtures carry no density: masses are set
// by the bridge, so Box2D must not recompute them as fixtures come and go.
class FixtureSink final : public ShapeSink {
public:
    FixtureSink(b2Body& body, Collider2D& c, std::vector<detail::Fixture*>& out) : body_(body), out_(out) {
        def_.isSensor = c.isTrigger();
        def_.friction = c.friction();
        def_.restitution = c.bounciness();
        def_.density = 0;
        // The layer travels in categoryBits; the bridge's contact filter reads it against the matrix.
        def_.filter.categoryBits = uint16_t(c.gameObject().layer());
        def_.filter.maskBits = 0xFFFF;
        def_.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    }

    void circle(Vec2 center, float radius) override {
        if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y))
            return;
        b2CircleShape s;
        s.m_p = toB2(center);
        s.m_radius = radius;
        add(s);
    }

    void polygon(const Vec2* points, int count) override {
        // Box2D asserts on degenerate polygons: weld close points and require a real area first.
        const float weld = 0.5f * b2_linearSlop;
        b2Vec2 pts[b2_maxPolygonVertices];
        int n = 0;
        for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
            const b2Vec2 p = toB2(points[i]);
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
            bool unique = true;
            for (int j = 0; j < n && unique; ++j) unique = b2DistanceSquared(p, pts[j]) >= weld * weld;
            if (unique) pts[n++] = p;
        }
        if (n < 3) return;
        float area = 0;
        for (int i = 0; i < n; ++i) area += b2Cross(pts[i], pts[(i + 1) % n]);
        if (std::abs(area) * 0.5f < 1e-5f) return;
        b2PolygonShape s;
        s.Set(pts, n);
        add(s);
    }

    void edge(Vec2 a, Vec2 b) override {
        if (glm::dot(b - a, b - a) <= b2_linearSlop * b2_linearSlop) return;
        b2EdgeShape s;
        s.SetTwoSided(toB2(a), toB2(b));
        add(s);
    }

private:
    void add(const b2Shape& s) {
        def_.shape = &s;
        out_.push_back(handleOf(body_.CreateFixture(&def_)));
    }

    b2Body& body_;
    std::vector<detail::Fixture*>& out_;
    b2FixtureDef def_;
};

}  // namespace

namespace physics_detail {

void destroyFixtures(std::vector<detail::Fixture*>& fixtures) {
    for (detail::Fixture* h : fixtures) {
        b2Fixture* f = toB2(h);
        f->GetBody()->DestroyFixture(f);
    }
    fixtures.clear();
}

}  // namespace physics_detail

using namespace physics_detail;

void PhysicsSystem::attach(Collider2D& c) {
    BodyRecord* owner = ownerFor(c);
    BodyRecord* old = c.record_;
    if (old != owner) {
        // Moving between bodies: its contacts end now and begin again next step.
        destroyFixtures(c.fixtures_);
        if (old) {
            std::erase(old->colliders, &c);
            old->massDirty = true;
            releaseStatic(*old);
        }
        c.record_ = owner;
        if (!owner) return;
        owner->colliders.push_back(&c);
        owner->childrenSeen = 0;
        if (&c.gameObject() != owner->object) owner->childColliders = true;
    }
    if (owner) buildShapes(c, *owner);
}

// Contacts that the rebuild ends and the next step begins again are not reported.
void PhysicsSystem::buildShapes(Collider2D& c, BodyRecord& owner) {
    Impl& s = *impl_;
    s.rebuilding = &c;
    destroyFixtures(c.fixtures_);
    s.rebuilding = nullptr;
    // Measured against where the owner's object stands now, which its body is about to follow.
    const Frame2 frame = frameOf(worldOf(*owner.object));
    c.local_ = frame.localOf(worldOf(c.gameObject()));
    FixtureSink sink(*owner.body, c, c.fixtures_);
    c.shapes(sink, c.local_);
    owner.massDirty = true;
}

}  // namespace tv
