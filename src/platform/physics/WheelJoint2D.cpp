/*
 * Keeps a wheel joint's settings and carries changes over to Box2D. Enabling and disabling
 * register the joint with PhysicsSystem, and joint_ is null while there is no Box2D joint. Motor
 * and spring values are written into the live joint; a change of body, anchor, collision or axis
 * goes through reconnect() instead. Setters store the new value first, so that a joint built
 * afterwards starts from it.
 */
#include "platform/physics/WheelJoint2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/ReflectPrivate.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/detail/BodyRecord.h"

namespace tv {

TV_REFLECT_PRIVATE(WheelJoint2D) {
    r.field("connectedBody", &WheelJoint2D::connectedBody_);
    r.field("anchor", &WheelJoint2D::anchor_);
    r.field("connectedAnchor", &WheelJoint2D::connectedAnchor_);
    r.field("autoConfigureConnectedAnchor", &WheelJoint2D::autoConfigure_);
    r.field("enableCollision", &WheelJoint2D::enableCollision_);
    r.field("useMotor", &WheelJoint2D::useMotor_);
    r.field("motor", &WheelJoint2D::motor_);
    r.field("suspension", &WheelJoint2D::suspension_);
}

WheelJoint2D::~WheelJoint2D() {
    if (system_) system_->removeJoint(*this);
}

void WheelJoint2D::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject().world())) s->addJoint(*this);
}

void WheelJoint2D::OnDisable() {
    if (system_) system_->removeJoint(*this);
}

// Box2D has no setters for a wheel joint's bodies, anchors or axis, so such changes need the joint
// made anew.
void WheelJoint2D::reconnect() {
    if (system_) system_->reconnect(*this);
}

void WheelJoint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    reconnect();
}

void WheelJoint2D::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    reconnect();
}

void WheelJoint2D::setConnectedAnchor(Vec2 anchor) {
    connectedAnchor_ = anchor;
    // Otherwise the anchor given here could be replaced by a computed one.
    autoConfigure_ = false;
    reconnect();
}

void WheelJoint2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    reconnect();
}

void WheelJoint2D::applyMotor() {
    if (!joint_) return;
    auto* j = toB2(joint_);
    j->EnableMotor(useMotor_);
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
    // Box2D takes radians: -850 degrees per second becomes about -14.8.
    j->SetMotorSpeed(glm::radians(motor_.motorSpeed));  // wakes both bodies when it changes
}

void WheelJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    applyMotor();
}

void WheelJoint2D::setMotor(JointMotor2D motor) {
    motor_ = motor;
    applyMotor();
}

void WheelJoint2D::setMotorSpeed(float degreesPerSecond) {
    motor_.motorSpeed = degreesPerSecond;
    applyMotor();
}

void WheelJoint2D::setSuspension(JointSuspension2D suspension) {
    // Going from frequency 2 to 0 changes between sprung and rigid and reconnects; 2 to 4 just
    // retunes the spring.
    const bool rigidChanged = (suspension.frequency > 0) != (suspension_.frequency > 0);
    const bool axisChanged = suspension.angle != suspension_.angle;
    suspension_ = suspension;
    if (!joint_) return;
    if (rigidChanged || axisChanged) {
        reconnect();
        return;
    }
    applySuspension();
}

// Needs a live joint. The stiffness is worked out from the masses both bodies have at this moment,
// so a later change of mass does not alter it by itself.
void WheelJoint2D::applySuspension() {
    auto* j = toB2(joint_);
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, j->GetBodyA(),
                      j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

float WheelJoint2D::jointSpeed() const {
    return joint_ ? glm::degrees(toB2(joint_)->GetJointAngularSpeed()) : 0;
}

}  // namespace tv
