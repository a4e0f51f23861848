#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tv {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

Affine2 worldOf(const GameObject& go, float* z = nullptr) {
    const glm::mat4 m = go.transform().localToWorld();
    if (z) *z = m[3].z;
    return Affine2::fromMatrix(m);
}

Vec2 lossyOf(const GameObject& go) {
    return Vec2(go.transform().lossyScale());
}

int depthOf(const GameObject& go) {
    int d = 0;
    for (const GameObject* p = go.parent(); p; p = p->parent()) ++d;
    return d;
}

bool nearMat(const glm::mat2& a, const glm::mat2& b) {
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 2; ++r) {
            if (std::abs(a[c][r] - b[c][r]) > 1e-5f * std::max(1.0f, std::abs(a[c][r]))) return false;
        }
    }
    return true;
}

b2BodyType b2TypeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Builds a collider's pieces as fixtures of one body. Fixtures carry no density: masses are set
// by the bridge, so Box2D must not recompute them as fixtures come and go.
class FixtureSink final : public ShapeSink {
public:
    FixtureSink(b2Body& body, Collider2D& c, std::vector<b2Fixture*>& out) : body_(body), out_(out) {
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
        out_.push_back(body_.CreateFixture(&def_));
    }

    b2Body& body_;
    std::vector<b2Fixture*>& out_;
    b2FixtureDef def_;
};

void place(BodyRecord& rec, GameObject& go) {
    rec.object = &go;
    float z = 0;
    rec.world = worldOf(go, &z);
    rec.z = z;
    rec.frame = frameOf(rec.world, &rec.rest);
    rec.lossy = lossyOf(go);
    rec.depth = depthOf(go);
}

void destroyFixtures(std::vector<b2Fixture*>& fixtures) {
    for (b2Fixture* f : fixtures) f->GetBody()->DestroyFixture(f);
    fixtures.clear();
}

void refilterAll(b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
}

}  // namespace

struct PhysicsSystem::ContactEvent {
    enum class Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind = Kind::TriggerEnter;
    uint64_t key = 0;
    Ref<Collider2D> a, b;
    Vec2 relativeVelocity{0, 0};  // b's minus a's
    Vec2 normal{0, 0};            // from a towards b
    std::array<Vec2, 2> points{};
    int pointCount = 0;
};

class PhysicsSystem::Impl final : public b2ContactListener,
                                  public b2ContactFilter,
                                  public b2DestructionListener {
public:
    explicit Impl(PhysicsSystem& owner) : owner_(owner), world(b2Vec2(0, -9.81f)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return matrix.collides(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
    }
    void BeginContact(b2Contact* contact) override { owner_.contactBegan(contact); }
    void EndContact(b2Contact* contact) override { owner_.contactEnded(contact); }
    void SayGoodbye(b2Joint* joint) override { owner_.jointDropped(joint); }
    void SayGoodbye(b2Fixture*) override {}  // the bridge forgets its fixtures itself

    PhysicsSystem& owner_;
    b2World world;
    b2Body* ground = nullptr;  // what a wheel joint without a connected body holds on to
    CollisionMatrix matrix;
    std::vector<std::unique_ptr<BodyRecord>> records;  // parents before children
    std::unordered_map<const GameObject*, BodyRecord*> statics;
    std::vector<Rigidbody2D*> pendingBodies;
    std::vector<Collider2D*> dirtyColliders;
    std::vector<WheelJoint2D*> pendingJoints;
    std::unordered_map<uint64_t, int> touching;  // pieces in contact, per pair of colliders
    std::vector<ContactEvent> suspended;         // pairs parted by a rebuild, until the next step says
    std::vector<ContactEvent> events;
    Collider2D* rebuilding = nullptr;
    uint32_t nextSeq = 1;
    bool recordsChanged = false;
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(*this)) {
    reloadSettings();
}

PhysicsSystem::~PhysicsSystem() {
    // The world destroys its objects before its systems, so normally nothing is left to unhook.
    Impl& s = *impl_;
    for (auto& rec : s.records) {
        if (rec->dead) continue;
        if (rec->rb) {
            rec->rb->record_ = nullptr;
            rec->rb->system_ = nullptr;
        }
        for (Collider2D* c : rec->colliders) {
            c->record_ = nullptr;
            c->system_ = nullptr;
            c->fixtures_.clear();
        }
    }
    for (Rigidbody2D* rb : s.pendingBodies) rb->system_ = nullptr;
    for (Collider2D* c : s.dirtyColliders) c->system_ = nullptr;
    for (b2Joint* j = s.world.GetJointList(); j; j = j->GetNext()) {
        if (auto* w = reinterpret_cast<WheelJoint2D*>(j->GetUserData().pointer)) {
            w->joint_ = nullptr;
            w->system_ = nullptr;
        }
    }
    for (WheelJoint2D* j : s.pendingJoints) j->system_ = nullptr;
}

PhysicsSystem& PhysicsSystem::install(World& world) {
    if (PhysicsSystem* s = of(&world)) return *s;
    auto& s = world.addSystem<PhysicsSystem>();
    for (const auto& go : world.objects()) {
        if (go->destroying() || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->awoken() || !b->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(b)) s.addBody(*rb);
            if (auto* col = dynamic_cast<Collider2D*>(b)) s.addCollider(*col);
            if (auto* j = dynamic_cast<WheelJoint2D*>(b)) s.addJoint(*j);
        }
    }
    return s;
}

PhysicsSystem* PhysicsSystem::of(const World* world) {
    return world ? world->getSystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::reloadSettings() {
    const auto& section = ProjectSettings::section("physics");
    try {
        CollisionMatrix m = CollisionMatrix::fromJson(section, "ProjectSettings.json");
        const Vec2 g = CollisionMatrix::gravityFromJson(section, "ProjectSettings.json");
        impl_->matrix = m;
        impl_->world.SetGravity(toB2(g));
    } catch (const DataError& e) {
        log::error("physics", "{}", e.what());
        return;
    }
    refilterAll(impl_->world);
}

Vec2 PhysicsSystem::gravity() const {
    return toVec2(impl_->world.GetGravity());
}
void PhysicsSystem::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}
const CollisionMatrix& PhysicsSystem::collisionMatrix() const {
    return impl_->matrix;
}
void PhysicsSystem::setAllowSleeping(bool allow) {
    impl_->world.SetAllowSleeping(allow);
}

void PhysicsSystem::setLayerCollision(int a, int b, bool collide) {
    impl_->matrix.set(a, b, collide);
    refilterAll(impl_->world);
}

size_t PhysicsSystem::bodyCount() const {
    size_t n = 0;
    for (const auto& r : impl_->records) n += r->dead ? 0 : 1;
    return n;
}

// ---- registration: components report here; the work waits for the next flush

void PhysicsSystem::addBody(Rigidbody2D& rb) {
    if (rb.system_) return;
    rb.system_ = this;
    impl_->pendingBodies.push_back(&rb);
}

void PhysicsSystem::removeBody(Rigidbody2D& rb) {
    Impl& s = *impl_;
    std::erase(s.pendingBodies, &rb);
    rb.system_ = nullptr;
    BodyRecord* rec = rb.record_;
    rb.record_ = nullptr;
    if (!rec) return;
    // Its colliders fall to the next body up, or become static, at the next flush.
    for (Collider2D* c : rec->colliders) {
        c->record_ = nullptr;
        c->fixtures_.clear();
        markDirty(*c);
    }
    rec->colliders.clear();
    s.world.DestroyBody(rec->body);  // ends its contacts and joints through the listeners
    rec->body = nullptr;
    rec->dead = true;
    s.recordsChanged = true;
}

void PhysicsSystem::addCollider(Collider2D& c) {
    if (c.system_) return;
    c.system_ = this;
    if (c.seq_ == 0) c.seq_ = impl_->nextSeq++;
    markDirty(c);
}

void PhysicsSystem::markDirty(Collider2D& c) {
    if (c.dirty_ || c.system_ != this) return;
    c.dirty_ = true;
    impl_->dirtyColliders.push_back(&c);
}

void PhysicsSystem::removeCollider(Collider2D& c) {
    Impl& s = *impl_;
    if (c.dirty_) {
        std::erase(s.dirtyColliders, &c);
        c.dirty_ = false;
    }
    destroyFixtures(c.fixtures_);  // its contacts end and are reported
    if (BodyRecord* rec = c.record_) {
        std::erase(rec->colliders, &c);
        rec->massDirty = true;
        releaseStatic(*rec);
    }
    c.record_ = nullptr;
    c.system_ = nullptr;
}

void PhysicsSystem::releaseStatic(BodyRecord& rec) {
    if (rec.rb || !rec.colliders.empty() || rec.dead) return;
    Impl& s = *impl_;
    s.statics.erase(rec.object);
    s.world.DestroyBody(rec.body);
    rec.body = nullptr;
    rec.dead = true;
    s.recordsChanged = true;
}

void PhysicsSystem::addJoint(WheelJoint2D& j) {
    if (j.system_) return;
    j.system_ = this;
    j.pending_ = true;
    impl_->pendingJoints.push_back(&j);
}

void PhysicsSystem::removeJoint(WheelJoint2D& j) {
    std::erase(impl_->pendingJoints, &j);
    j.pending_ = false;
    if (j.joint_) impl_->world.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    j.system_ = nullptr;
}

void PhysicsSystem::reconnect(WheelJoint2D& j) {
    if (j.system_ != this) return;
    if (j.joint_) impl_->world.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    if (!j.pending_) {
        j.pending_ = true;
        impl_->pendingJoints.push_back(&j);
    }
}

void PhysicsSystem::jointDropped(b2Joint* joint) {
    auto* j = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer);
    if (!j) return;
    j->joint_ = nullptr;
    if (j->system_ && !j->pending_) {  // a body went away; connect again if it comes back
        j->pending_ = true;
        impl_->pendingJoints.push_back(j);
    }
}

// ---- building

BodyRecord* PhysicsSystem::ownerFor(Collider2D& c) {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent()) {
        if (auto* rb = g->GetComponent<Rigidbody2D>())
            return rb->isActiveAndEnabled() ? rb->record_ : nullptr;
    }
    Impl& s = *impl_;
    GameObject& go = c.gameObject();
    if (auto it = s.statics.find(&go); it != s.statics.end()) return it->second;
    auto rec = std::make_unique<BodyRecord>();
    place(*rec, go);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(rec->frame.p);
    def.angle = rec->frame.angle;
    rec->body = s.world.CreateBody(&def);
    BodyRecord* out = rec.get();
    s.statics[&go] = out;
    s.records.push_back(std::move(rec));
    s.recordsChanged = true;
    return out;
}

void PhysicsSystem::createBody(Rigidbody2D& rb) {
    Impl& s = *impl_;
    GameObject& go = rb.gameObject();
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = &rb;
    place(*rec, go);
    b2BodyDef def;
    def.type = b2TypeOf(rb.bodyType_);
    def.position = toB2(rec->frame.p);
    def.angle = rec->frame.angle;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = glm::radians(rb.angularVelocity_);
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    def.bullet = rb.collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.gravityScale = rb.gravityScale_;
    rec->body = s.world.CreateBody(&def);
    rb.record_ = rec.get();
    s.records.push_back(std::move(rec));
    s.recordsChanged = true;
    // Colliders below that belonged elsewhere (a body further up, or none) move to this one.
    for (Collider2D* c : go.GetComponentsInChildren<Collider2D>()) {
        if (c->system_ == this && c->record_ != rb.record_ && ownerFor(*c) == rb.record_) markDirty(*c);
    }
}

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

void PhysicsSystem::connect(WheelJoint2D& j) {
    Impl& s = *impl_;
    Rigidbody2D* a = j.gameObject().GetComponent<Rigidbody2D>();
    Rigidbody2D* b = j.connectedBody_.get();
    BodyRecord* ra = a ? a->record_ : nullptr;
    BodyRecord* rb = b ? b->record_ : nullptr;
    if (!ra || (b && !rb)) {  // a body is not simulated (yet): try again next step
        j.pending_ = true;
        s.pendingJoints.push_back(&j);
        return;
    }
    if (ra == rb) {
        log::warn("physics", "the wheel joint on '{}' connects its body to itself", j.gameObject().name());
        return;
    }
    b2Body* bodyA = ra->body;
    b2Body* bodyB = rb ? rb->body : s.ground;
    const Vec2 lossyB = rb ? rb->lossy : Vec2(1);
    b2WheelJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = toB2(ra->lossy * j.anchor_);
    if (j.autoConfigure_) {
        const b2Vec2 local = bodyB->GetLocalPoint(bodyA->GetWorldPoint(def.localAnchorA));
        j.connectedAnchor_ = {lossyB.x != 0 ? local.x / lossyB.x : 0, lossyB.y != 0 ? local.y / lossyB.y : 0};
        j.autoConfigure_ = false;
    }
    def.localAnchorB = toB2(lossyB * j.connectedAnchor_);
    const float axis = glm::radians(j.suspension_.angle) - bodyA->GetAngle();
    def.localAxisA = b2Vec2(std::cos(axis), std::sin(axis));
    def.enableMotor = j.useMotor_;
    // Box2D's sign is the one the game's numbers use: negative turns the wheel clockwise.
    def.motorSpeed = glm::radians(j.motor_.motorSpeed);
    def.maxMotorTorque = j.motor_.maxMotorTorque;
    def.collideConnected = j.enableCollision_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    if (j.suspension_.frequency > 0) {
        b2LinearStiffness(def.stiffness, def.damping, j.suspension_.frequency, j.suspension_.dampingRatio,
                          bodyA, bodyB);
    } else {
        def.enableLimit = true;  // no spring: a rigid axle
    }
    j.joint_ = s.world.CreateJoint(&def);
}

void PhysicsSystem::flush() {
    Impl& s = *impl_;
    if (s.world.IsLocked()) return;
    if (!s.pendingBodies.empty()) {
        std::vector<Rigidbody2D*> list = std::move(s.pendingBodies);
        s.pendingBodies.clear();
        for (Rigidbody2D* rb : list) createBody(*rb);
    }
    while (!s.dirtyColliders.empty()) {
        std::vector<Collider2D*> list = std::move(s.dirtyColliders);
        s.dirtyColliders.clear();
        for (Collider2D* c : list) {
            c->dirty_ = false;
            attach(*c);
        }
    }
    for (auto& rec : s.records) {
        if (rec->dead) continue;
        if (rec->massDirty) updateMass(*rec);
        Rigidbody2D* rb = rec->rb;
        if (!rb) continue;
        // Pushes given before the body existed.
        if (rb->pendingForce_ != Vec2(0)) rec->body->ApplyForceToCenter(toB2(rb->pendingForce_), true);
        if (rb->pendingImpulse_ != Vec2(0))
            rec->body->ApplyLinearImpulseToCenter(toB2(rb->pendingImpulse_), true);
        rb->pendingForce_ = rb->pendingImpulse_ = Vec2(0);
    }
    if (!s.pendingJoints.empty()) {
        std::vector<WheelJoint2D*> list = std::move(s.pendingJoints);
        s.pendingJoints.clear();
        for (WheelJoint2D* j : list) {
            j->pending_ = false;
            connect(*j);
        }
    }
}

void PhysicsSystem::updateMass(BodyRecord& rec) {
    rec.massDirty = false;
    Rigidbody2D* rb = rec.rb;
    if (!rb || !rec.body || rec.body->GetType() != b2_dynamicBody) return;
    // Area-weighted over the solid pieces (over the triggers when nothing is solid), then scaled
    // to the body's mass unless the body takes the colliders' density.
    float m = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (int pass = 0; pass < 2 && m <= 0; ++pass) {
        for (Collider2D* c : rec.colliders) {
            if (c->isTrigger() != (pass == 1)) continue;
            const float density = rb->useAutoMass_ ? c->density() : 1.0f;
            for (b2Fixture* f : c->fixtures_) {
                b2MassData md;
                f->GetShape()->ComputeMass(&md, density);
                m += md.mass;
                center += md.mass * md.center;
                inertia += md.I;
            }
        }
    }
    if (m > 0) center *= 1.0f / m;
    const float target = rb->useAutoMass_ ? (m > 0 ? m : 1.0f) : std::max(rb->mass_, 1e-4f);
    const float centralInertia = m > 0 ? (inertia - m * b2Dot(center, center)) * (target / m) : 0;
    b2MassData out;
    out.mass = target;
    out.center = center;
    out.I = centralInertia + target * b2Dot(center, center);
    rec.body->SetMassData(&out);
}

// ---- stepping

void PhysicsSystem::fixedStep(World&, float dt) {
    Impl& s = *impl_;
    flush();
    syncTransforms(dt);
    s.world.Step(dt, kVelocityIterations, kPositionIterations);
    writeTransforms();
    // Pairs that a rebuild parted and that did not touch again have ended.
    for (auto& e : s.suspended) s.events.push_back(std::move(e));
    s.suspended.clear();
    deliverContacts();
}

// Transforms that code moved since the last step move their bodies.
void PhysicsSystem::syncTransforms(float dt) {
    Impl& s = *impl_;
    if (s.recordsChanged) {
        std::erase_if(s.records, [](const std::unique_ptr<BodyRecord>& r) { return r->dead; });
        s.recordsChanged = false;
    }
    bool ordered = true;
    int lastDepth = 0;
    for (auto& up : s.records) {
        BodyRecord& r = *up;
        float z = 0;
        const Affine2 w = worldOf(*r.object, &z);
        r.z = z;
        if (!(w == r.world)) {
            glm::mat2 rest;
            const Frame2 f = frameOf(w, &rest);
            r.world = w;
            r.frame = f;
            r.depth = depthOf(*r.object);
            r.body->SetTransform(toB2(f.p), f.angle);
            if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
            if (!nearMat(rest, r.rest)) {  // scaled or mirrored: the shapes change with it
                r.rest = rest;
                for (Collider2D* c : r.colliders) buildShapes(*c, r);
                if (const Vec2 lossy = lossyOf(*r.object); lossy != r.lossy) {
                    r.lossy = lossy;
                    std::vector<WheelJoint2D*> joints;
                    for (b2JointEdge* e = r.body->GetJointList(); e; e = e->next) {
                        if (auto* j = reinterpret_cast<WheelJoint2D*>(e->joint->GetUserData().pointer)) {
                            joints.push_back(j);
                        }
                    }
                    for (WheelJoint2D* j : joints) reconnect(*j);
                }
            }
        }
        if (r.childColliders) {
            for (Collider2D* c : r.colliders) {
                if (&c->gameObject() == r.object) continue;
                if (!r.frame.localOf(worldOf(c->gameObject())).near(c->local_, 1e-5f)) buildShapes(*c, r);
            }
        }
        if (r.massDirty) updateMass(r);
        if (Rigidbody2D* rb = r.rb; rb && (rb->moveTo_ || rb->turnTo_)) {
            // One step of velocity that lands on the target, given back after the step.
            r.moved = true;
            r.savedVelocity = r.body->GetLinearVelocity();
            r.savedAngularVelocity = r.body->GetAngularVelocity();
            if (rb->moveTo_) r.body->SetLinearVelocity(toB2((*rb->moveTo_ - r.frame.p) / dt));
            if (rb->turnTo_) r.body->SetAngularVelocity((glm::radians(*rb->turnTo_) - r.frame.angle) / dt);
            rb->moveTo_.reset();
            rb->turnTo_.reset();
        }
        if (r.depth < lastDepth) ordered = false;
        lastDepth = r.depth;
    }
    if (!ordered) {
        std::stable_sort(s.records.begin(), s.records.end(),
                         [](const auto& a, const auto& b) { return a->depth < b->depth; });
    }
    if (!s.pendingJoints.empty()) flush();  // joints that a mirror took apart
}

// Bodies move their transforms, parents first so that children are placed against the moved parent.
void PhysicsSystem::writeTransforms() {
    for (auto& up : impl_->records) {
        BodyRecord& r = *up;
        if (!r.rb || r.body->GetType() == b2_staticBody) continue;
        if (r.moved) {
            r.moved = false;
            r.body->SetLinearVelocity(r.savedVelocity);
            r.body->SetAngularVelocity(r.savedAngularVelocity);
        }
        const Vec2 p = toVec2(r.body->GetPosition());
        const float angle = r.body->GetAngle();
        if (p == r.frame.p && angle == r.frame.angle) continue;
        Transform& t = r.object->transform();
        t.setPosition({p.x, p.y, r.z});
        // Turn about z only, so a mirror by a half turn about y stays.
        if (angle != r.frame.angle)
            t.setRotation(glm::angleAxis(angle - r.frame.angle, Vec3(0, 0, 1)) * t.rotation());
        r.frame = {p, angle};
        r.world = worldOf(*r.object);
    }
}

void PhysicsSystem::layerChanged(GameObject& go) {
    for (Collider2D* c : go.GetComponents<Collider2D>()) {
        if (c->system_ != this) continue;
        for (b2Fixture* f : c->fixtures_) {
            b2Filter fd = f->GetFilterData();
            fd.categoryBits = uint16_t(go.layer());
            f->SetFilterData(fd);  // takes effect in the next step
        }
    }
}

// ---- contacts

namespace {

uint64_t pairKey(uint64_t x, uint64_t y) {
    return x < y ? (x << 32) | y : (y << 32) | x;
}

}  // namespace

void PhysicsSystem::contactBegan(b2Contact* contact) {
    Impl& s = *impl_;
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    const uint64_t key = pairKey(a->seq_, b->seq_);
    if (++s.touching[key] != 1) return;  // another piece of the same pair already touches
    auto it = std::find_if(s.suspended.begin(), s.suspended.end(),
                           [key](const ContactEvent& e) { return e.key == key; });
    if (it != s.suspended.end()) {  // touching before a rebuild and still touching
        s.suspended.erase(it);
        return;
    }
    ContactEvent e;
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    e.kind = trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
    e.key = key;
    e.a = a;
    e.b = b;
    if (!trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        e.normal = toVec2(wm.normal);
        for (int i = 0; i < e.pointCount; ++i) e.points[size_t(i)] = toVec2(wm.points[i]);
    }
    const b2Body* ba = contact->GetFixtureA()->GetBody();
    const b2Body* bb = contact->GetFixtureB()->GetBody();
    const b2Vec2 at = e.pointCount > 0 ? toB2(e.points[0]) : ba->GetWorldCenter();
    e.relativeVelocity =
        toVec2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
    s.events.push_back(std::move(e));
}

void PhysicsSystem::contactEnded(b2Contact* contact) {
    Impl& s = *impl_;
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    const uint64_t key = pairKey(a->seq_, b->seq_);
    auto it = s.touching.find(key);
    if (it == s.touching.end() || --it->second > 0) return;
    s.touching.erase(it);
    ContactEvent e;
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    e.kind = trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit;
    e.key = key;
    e.a = a;
    e.b = b;
    e.relativeVelocity = toVec2(contact->GetFixtureB()->GetBody()->GetLinearVelocity() -
                                contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    if (s.rebuilding && (a == s.rebuilding || b == s.rebuilding)) {
        s.suspended.push_back(std::move(e));
    } else {
        s.events.push_back(std::move(e));
    }
}

namespace {

bool leaving(const Collider2D& c) {
    if (c.gameObject().destroying()) return true;
    const Rigidbody2D* rb = c.attachedRigidbody();
    return rb && rb->gameObject().destroying();
}

}  // namespace

void PhysicsSystem::deliverContacts() {
    Impl& s = *impl_;
    if (s.events.empty()) return;
    const std::vector<ContactEvent> list = std::move(s.events);
    s.events.clear();
    using Kind = ContactEvent::Kind;
    for (const ContactEvent& e : list) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider2D>& selfRef = side == 0 ? e.a : e.b;
            const Ref<Collider2D>& otherRef = side == 0 ? e.b : e.a;
            Collider2D* self = selfRef.get();
            if (!self) break;
            Ref<GameObject> targets[2] = {&self->gameObject(), nullptr};
            if (Rigidbody2D* rb = self->attachedRigidbody(); rb && &rb->gameObject() != targets[0].get()) {
                targets[1] = &rb->gameObject();
            }
            for (const Ref<GameObject>& target : targets) {
                // Any reaction may destroy, disable or remove what the next one would be told about.
                for (size_t i = 0;; ++i) {
                    GameObject* go = target.get();
                    Collider2D* me = selfRef.get();
                    Collider2D* other = otherRef.get();
                    if (!go || !me || !other || leaving(*me) || leaving(*other)) break;
                    if (go->destroying() || !go->activeInHierarchy() || i >= go->components().size()) break;
                    auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
                    if (!b) continue;
                    if (e.kind == Kind::TriggerEnter) {
                        b->OnTriggerEnter2D(*other);
                    } else if (e.kind == Kind::TriggerExit) {
                        b->OnTriggerExit2D(*other);
                    } else {
                        Collision2D col;
                        col.collider = other;
                        col.otherCollider = me;
                        col.rigidbody = other->attachedRigidbody();
                        col.otherRigidbody = me->attachedRigidbody();
                        const float sign = side == 0 ? 1.0f : -1.0f;  // Box2D's normal points from a to b
                        col.relativeVelocity = sign * e.relativeVelocity;
                        col.contactCount = e.pointCount;
                        for (int k = 0; k < e.pointCount; ++k)
                            col.contacts[size_t(k)] = {e.points[size_t(k)], -sign * e.normal};
                        if (e.kind == Kind::CollisionEnter) {
                            b->OnCollisionEnter2D(col);
                        } else {
                            b->OnCollisionExit2D(col);
                        }
                    }
                }
            }
        }
    }
}

// ---- queries

std::vector<Collider2D*> PhysicsSystem::overlapCircleAll(Vec2 center, float radius, int layerMask) {
    flush();
    struct Query final : b2QueryCallback {
        b2CircleShape circle;
        uint32_t mask = 0;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (!((mask >> f->GetFilterData().categoryBits) & 1u)) return true;
            Collider2D* c = colliderOf(f);
            if (c->gameObject().destroying()) return true;
            const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                if (b2TestOverlap(&circle, 0, f->GetShape(), child, identity, f->GetBody()->GetTransform())) {
                    found.push_back(c);
                    break;
                }
            }
            return true;
        }
    } q;
    q.circle.m_p = toB2(center);
    q.circle.m_radius = std::max(radius, 0.0f);
    q.mask = uint32_t(layerMask);
    b2AABB box;
    box.lowerBound = toB2(center - Vec2(q.circle.m_radius));
    box.upperBound = toB2(center + Vec2(q.circle.m_radius));
    impl_->world.QueryAABB(&q, box);
    std::sort(q.found.begin(), q.found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->seq_ < b->seq_; });
    q.found.erase(std::unique(q.found.begin(), q.found.end()), q.found.end());
    return std::move(q.found);
}

}  // namespace tv
