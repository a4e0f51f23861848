// Bodies: creating them from Rigidbody2D or for static colliders, their mass, and the flush
// that builds what was enabled since the last step.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace tv {
namespace {

b2BodyType b2TypeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    // Reached for Dynamic, and for a value outside the enum.
    return b2_dynamicBody;
}

}  // namespace

namespace physics_detail {

Affine2 worldOf(const GameObject& go, float* z) {
    const glm::mat4 m = go.transform().localToWorld();
    if (z) *z = m[3].z;
    return Affine2::fromMatrix(m);
}

Vec2 lossyOf(const GameObject& go) {
    return Vec2(go.transform().lossyScale());
}

int depthOf(const GameObject& go) {
    int d = 0;
    // A root has depth 0, its child 1.
    for (const GameObject* p = go.parent(); p; p = p->parent()) ++d;
    return d;
}

void place(BodyRecord& rec, GameObject& go) {
    rec.object = &go;
    rec.seen = 0;
    rec.childrenSeen = 0;
    float z = 0;
    rec.world = worldOf(go, &z);
    rec.z = z;
    // Needs rec.world from above. The body takes only the frame; scale and mirroring stay behind
    // in rec.rest.
    rec.frame = frameOf(rec.world, &rec.rest);
    rec.lossy = lossyOf(go);
    rec.depth = depthOf(go);
}

}  // namespace physics_detail

using namespace physics_detail;

BodyRecord* PhysicsSystem::ownerFor(Collider2D& c) {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent()) {
        // The nearest Rigidbody2D decides even when it is disabled: the collider then gets no
        // body, not one further up. The result is also null while that body is still waiting for
        // createBody.
        if (auto* rb = g->GetComponent<Rigidbody2D>())
            return rb->isActiveAndEnabled() ? rb->record_ : nullptr;
    }
    Impl& s = *impl_;
    GameObject& go = c.gameObject();
    // Static colliders on one object share a single body, created for the first of them.
    if (auto it = s.statics.find(&go); it != s.statics.end()) return it->second;
    auto rec = std::make_unique<BodyRecord>();
    place(*rec, go);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(rec->frame.p);
    def.angle = rec->frame.angle;
    rec->body = s.world.CreateBody(&def);
    // records owns the BodyRecord; the statics map holds a plain pointer. The record is on the
    // heap, so its address survives the move and any growth of the vector.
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
    // Rigidbody2D keeps degrees per second and Box2D wants radians: 180 becomes about 3.14.
    def.angularVelocity = glm::radians(rb.angularVelocity_);
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    def.bullet = rb.collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.gravityScale = rb.gravityScale_;
    rec->body = s.world.CreateBody(&def);
    // Must be set before the loop below, where ownerFor returns it for the colliders this body
    // takes over.
    rb.record_ = rec.get();
    s.records.push_back(std::move(rec));
    s.recordsChanged = true;
    // Colliders below that belonged elsewhere (a body further up, or none) move to this one.
    for (Collider2D* c : go.GetComponentsInChildren<Collider2D>()) {
        // A collider under a nearer Rigidbody2D further down gets a different owner from ownerFor
        // and stays where it is.
        if (c->system_ == this && c->record_ != rb.record_ && ownerFor(*c) == rb.record_) markDirty(*c);
    }
}

void PhysicsSystem::flush() {
    Impl& s = *impl_;
    // Box2D allows no bodies or fixtures to be created while it is stepping. The pending lists
    // stay as they are for a later flush.
    if (s.world.IsLocked()) return;
    if (!s.pendingBodies.empty()) {
        // Bodies go first, because ownerFor can only hand out records that createBody has made.
        // The list is moved out so that the loop never walks a vector that is being added to.
        std::vector<Rigidbody2D*> list = std::move(s.pendingBodies);
        s.pendingBodies.clear();
        for (Rigidbody2D* rb : list) createBody(*rb);
    }
    // Repeats until no collider is left, so those marked while others are being attached are built
    // in the same flush.
    while (!s.dirtyColliders.empty()) {
        std::vector<Collider2D*> list = std::move(s.dirtyColliders);
        s.dirtyColliders.clear();
        for (Collider2D* c : list) {
            // Cleared before attach, so a mark made during it is not wiped afterwards.
            c->dirty_ = false;
            attach(*c);
        }
    }
    for (auto& rec : s.records) {
        if (rec->dead) continue;
        // Mass must be right before the impulse below, which changes the velocity by impulse /
        // mass at once: 6 on a mass of 3 adds a speed of 2.
        if (rec->massDirty) updateMass(*rec);
        Rigidbody2D* rb = rec->rb;
        if (!rb) continue;
        // Pushes given before the body existed.
        if (rb->pendingForce_ != Vec2(0)) rec->body->ApplyForceToCenter(toB2(rb->pendingForce_), true);
        if (rb->pendingImpulse_ != Vec2(0))
            rec->body->ApplyLinearImpulseToCenter(toB2(rb->pendingImpulse_), true);
        // Cleared for every body type, so a push is handed over once; Box2D ignores pushes on
        // bodies that are not dynamic.
        rb->pendingForce_ = rb->pendingImpulse_ = Vec2(0);
    }
    if (!s.pendingJoints.empty()) {
        // Joints wait until the bodies and fixtures of this flush exist.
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
    // Only dynamic bodies have a mass in Box2D. The flag is already cleared, so the others are not
    // visited again for nothing.
    if (!rb || !rec.body || rec.body->GetType() != b2_dynamicBody) return;
    // Area-weighted over the solid pieces (over the triggers when nothing is solid), then scaled
    // to the body's mass unless the body takes the colliders' density.
    float m = 0, inertia = 0;
    b2Vec2 center(0, 0);
    // The second pass runs only if the first found no mass, and then the sums are still zero and
    // need no reset.
    for (int pass = 0; pass < 2 && m <= 0; ++pass) {
        for (Collider2D* c : rec.colliders) {
            if (c->isTrigger() != (pass == 1)) continue;
            // With a fixed mass the density cancels out in the scaling below, so 1 serves for
            // every collider and pieces weigh by area alone.
            const float density = rb->useAutoMass_ ? c->density() : 1.0f;
            for (detail::Fixture* f : c->fixtures_) {
                b2MassData md;
                toB2(f)->GetShape()->ComputeMass(&md, density);
                m += md.mass;
                center += md.mass * md.center;
                // Box2D gives this about the body's origin, not the shape's centre, so the pieces
                // can simply be added.
                inertia += md.I;
            }
        }
    }
    if (m > 0) center *= 1.0f / m;
    // Edges have no area and so no mass: a body of edges alone gets 1 in auto mode. The lower
    // limit keeps a fixed mass above 0, which Box2D would replace by 1.
    const float target = rb->useAutoMass_ ? (m > 0 ? m : 1.0f) : std::max(rb->mass_, 1e-4f);
    // Inertia is moved to the centre of mass before scaling. A 2 by 1 box centred at (1, 0) has m
    // = 2 and inertia 2.83, so 0.83 about its centre; for a mass of 6 that becomes 2.5.
    const float centralInertia = m > 0 ? (inertia - m * b2Dot(center, center)) * (target / m) : 0;
    b2MassData out;
    out.mass = target;
    out.center = center;
    // SetMassData expects inertia about the body's origin, so the shift is added back with the
    // final mass: 2.5 + 6 * 1 = 8.5 in the example above.
    out.I = centralInertia + target * b2Dot(center, center);
    rec.body->SetMassData(&out);
}

}  // namespace tv
