// Wheel joints: connecting them once both bodies are simulated, and again when a body comes back.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

#include <cmath>

namespace tv {

// Only queues the joint, as its bodies may not exist yet. pending_ says that it stands in
// pendingJoints; reconnect and jointDropped check it so as not to queue it twice.
void PhysicsSystem::addJoint(WheelJoint2D& j) {
    if (j.system_) return;
    j.system_ = this;
    j.pending_ = true;
    impl_->pendingJoints.push_back(&j);
}

void PhysicsSystem::removeJoint(WheelJoint2D& j) {
    std::erase(impl_->pendingJoints, &j);
    j.pending_ = false;
    // Box2D does not call its destruction listener for a joint destroyed directly, so the handle
    // is cleared here and not by jointDropped.
    if (j.joint_) impl_->world.DestroyJoint(toB2(j.joint_));
    j.joint_ = nullptr;
    j.system_ = nullptr;
}

void PhysicsSystem::reconnect(WheelJoint2D& j) {
    if (j.system_ != this) return;
    if (j.joint_) impl_->world.DestroyJoint(toB2(j.joint_));
    j.joint_ = nullptr;
    if (!j.pending_) {
        j.pending_ = true;
        impl_->pendingJoints.push_back(&j);
    }
}

// For a joint that Box2D destroys along with one of its bodies: the handle is only forgotten, as
// destroying the joint here would free it twice.
void PhysicsSystem::Impl::jointDropped(b2Joint* joint) {
    WheelJoint2D* j = physics_detail::wheelOf(joint);
    if (!j) return;
    j->joint_ = nullptr;
    if (j->system_ && !j->pending_) {  // a body went away; connect again if it comes back
        j->pending_ = true;
        pendingJoints.push_back(j);
    }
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
    // Done once: the other body's anchor is put where this one stands now, divided by the scale so
    // that it follows a later rescale. With the anchor at world (3, 1) and an unturned body at (1,
    // 1) with scale 2, local (2, 0) is stored as (1, 0) and multiplied back below.
    if (j.autoConfigure_) {
        const b2Vec2 local = bodyB->GetLocalPoint(bodyA->GetWorldPoint(def.localAnchorA));
        j.connectedAnchor_ = {lossyB.x != 0 ? local.x / lossyB.x : 0, lossyB.y != 0 ? local.y / lossyB.y : 0};
        j.autoConfigure_ = false;
    }
    def.localAnchorB = toB2(lossyB * j.connectedAnchor_);
    // The angle is given in world terms and Box2D wants it in body A's: 90 degrees on a body
    // turned by 30 gives 60.
    const float axis = glm::radians(j.suspension_.angle) - bodyA->GetAngle();
    def.localAxisA = b2Vec2(std::cos(axis), std::sin(axis));
    def.enableMotor = j.useMotor_;
    // Box2D's sign is the one the game's numbers use: negative turns the wheel clockwise.
    def.motorSpeed = glm::radians(j.motor_.motorSpeed);
    def.maxMotorTorque = j.motor_.maxMotorTorque;
    def.collideConnected = j.enableCollision_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    // The stiffness is worked out from the bodies' masses, so these must be set before the joint
    // is made.
    if (j.suspension_.frequency > 0) {
        b2LinearStiffness(def.stiffness, def.damping, j.suspension_.frequency, j.suspension_.dampingRatio,
                          bodyA, bodyB);
    } else {
        def.enableLimit = true;  // no spring: a rigid axle
    }
    j.joint_ = handleOf(s.world.CreateJoint(&def));
}

}  // namespace tv
