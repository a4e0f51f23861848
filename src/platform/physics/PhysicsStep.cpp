// The fixed step: transforms that code moved move their bodies, the world steps, and the
// bodies move their transforms back.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tv {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The thread's own CPU time: what the step costs, whatever else the machine is running.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool nearMat(const glm::mat2& a, const glm::mat2& b) {
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 2; ++r) {
            if (std::abs(a[c][r] - b[c][r]) > 1e-5f * std::max(1.0f, std::abs(a[c][r]))) return false;
        }
    }
    return true;
}

}  // namespace

using namespace physics_detail;

void PhysicsSystem::fixedStep(World&, float dt) {
    Impl& s = *impl_;
    flush();
    syncTransforms(dt);
    const double start = threadSeconds();
    s.world.Step(dt, kVelocityIterations, kPositionIterations);
    solverSeconds_ += threadSeconds() - start;
    ++solverSteps_;
    writeTransforms();
    // Pairs that a rebuild parted and that did not touch again have ended.
    for (auto& e : s.suspended) s.events.push_back(e);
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
        if (const uint64_t now = Transform::stampNow(); r.object->transform().changedInChainAt() > r.seen) {
            r.seen = now;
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
                            if (WheelJoint2D* j = wheelOf(e->joint)) {
                                joints.push_back(j);
                            }
                        }
                        for (WheelJoint2D* j : joints) reconnect(*j);
                    }
                }
            }
        }
        if (r.childColliders) {
            const uint64_t now = Transform::stampNow();
            for (Collider2D* c : r.colliders) {
                if (&c->gameObject() == r.object) continue;
                if (c->gameObject().transform().changedInChainAt() <= r.childrenSeen) continue;
                if (!r.frame.localOf(worldOf(c->gameObject())).near(c->local_, 1e-5f)) buildShapes(*c, r);
            }
            r.childrenSeen = now;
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
        r.seen = Transform::stampNow();
        r.world = worldOf(*r.object);
    }
}

}  // namespace tv
