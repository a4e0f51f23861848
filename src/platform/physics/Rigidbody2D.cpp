/*
 * Bridges the body component and its Box2D body. The members hold the settings and the last motion
 * given; while record_ leads to a body, setters write both the member and the body, and motion is
 * read from the body, which the simulation changes. Enabling hands the component to PhysicsSystem,
 * and disabling saves the motion and takes it out again. Calls made before a body exists are kept
 * in members or act on the transform. Angles are degrees here and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/ReflectPrivate.h"
#include "platform/physics/detail/BodyRecord.h"

namespace tv {
namespace {

// Null both without a record and for a record whose body is not there, so callers need a single
// test.
b2Body* bodyOf(const BodyRecord* rec) {
    return rec ? rec->body : nullptr;
}

}  // namespace

TV_REFLECT_PRIVATE(Rigidbody2D) {
    r.field("bodyType", &Rigidbody2D::bodyType_);
    r.field("mass", &Rigidbody2D::mass_);
    r.field("useAutoMass", &Rigidbody2D::useAutoMass_);
    r.field("gravityScale", &Rigidbody2D::gravityScale_);
    r.field("drag", &Rigidbody2D::drag_);
    r.field("angularDrag", &Rigidbody2D::angularDrag_);
    r.field("freezeRotation", &Rigidbody2D::freezeRotation_);
    r.field("collisionDetection", &Rigidbody2D::collisionDetection_);
    r.field("velocity", &Rigidbody2D::velocity_);
    r.field("angularVelocity", &Rigidbody2D::angularVelocity_);
}

// The system holds plain pointers to its bodies, so one that is still registered must be taken out
// before its memory goes.
Rigidbody2D::~Rigidbody2D() {
    if (system_) system_->removeBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject().world())) s->addBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (!system_) return;
    if (b2Body* b = bodyOf(record_)) {  // keep the motion for when it comes back
        // Read before removeBody, as the body cannot be asked afterwards.
        velocity_ = toVec2(b->GetLinearVelocity());
        angularVelocity_ = glm::degrees(b->GetAngularVelocity());
    }
    system_->removeBody(*this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (b2Body* b = bodyOf(record_)) {
        b->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody);
        system_->updateMass(*record_);  // Box2D recomputes the mass on a type change
    }
}

// With useAutoMass but no body there is nothing to compute from yet, so the mass as set is
// returned.
float Rigidbody2D::mass() const {
    if (useAutoMass_) {
        if (b2Body* b = bodyOf(record_)) return b->GetMass();
    }
    return mass_;
}

void Rigidbody2D::setMass(float mass) {
    mass_ = mass;
    if (record_) system_->updateMass(*record_);
}

void Rigidbody2D::setUseAutoMass(bool on) {
    useAutoMass_ = on;
    if (record_) system_->updateMass(*record_);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = bodyOf(record_)) b->SetGravityScale(scale);
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = drag;
    if (b2Body* b = bodyOf(record_)) b->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (b2Body* b = bodyOf(record_)) b->SetAngularDamping(drag);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (b2Body* b = bodyOf(record_)) {
        b->SetFixedRotation(freeze);
        system_->updateMass(*record_);  // Box2D recomputes the mass here too
    }
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    // Box2D sweeps a bullet against other moving bodies too; an ordinary dynamic body is swept
    // against static ones only.
    if (b2Body* b = bodyOf(record_)) b->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = bodyOf(record_)) return toVec2(b->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* b = bodyOf(record_)) b->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = bodyOf(record_)) return glm::degrees(b->GetAngularVelocity());
    return angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = bodyOf(record_)) b->SetAngularVelocity(glm::radians(degreesPerSecond));
}

Vec2 Rigidbody2D::position() const {
    if (b2Body* b = bodyOf(record_)) return toVec2(b->GetPosition());
    return Vec2(transform().position());
}

// Box2D does not wrap a body's angle, so after two full turns this can give 720.
float Rigidbody2D::rotation() const {
    if (b2Body* b = bodyOf(record_)) return glm::degrees(b->GetAngle());
    return glm::degrees(frameOf(Affine2::fromMatrix(transform().localToWorld())).angle);
}

// Pushes on a body that is not dynamic are dropped, not saved up. Without a body they add up in
// two sums, kept apart because a force still has to be scaled by the step and an impulse does not.
// The true passed to Box2D wakes a sleeping body.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (b2Body* b = bodyOf(record_)) {
        if (mode == ForceMode2D::Force) {
            b->ApplyForceToCenter(toB2(force), true);
        } else {
            b->ApplyLinearImpulseToCenter(toB2(force), true);
        }
        return;
    }
    (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (b2Body* b = bodyOf(record_)) {
        if (mode == ForceMode2D::Force) {
            b->ApplyForce(toB2(force), toB2(worldPoint), true);
        } else {
            b->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
        }
        return;
    }
    AddForce(force, mode);  // before the body exists the point is not known yet
}

// With a record the target is just noted for the step, and a later call before it replaces the
// earlier one. Without a record the transform is moved at once and keeps its z.
void Rigidbody2D::MovePosition(Vec2 worldPoint) {
    if (!record_) {
        const Vec3 p = transform().position();
        transform().setPosition({worldPoint.x, worldPoint.y, p.z});
        return;
    }
    moveTo_ = worldPoint;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!record_) {
        // Turns by the difference: from 30 degrees to a target of 90 adds 60. Multiplying on the
        // left turns about the world's z axis, which keeps a tilt about the other axes.
        transform().setRotation(glm::angleAxis(glm::radians(degrees - rotation()), Vec3(0, 0, 1)) *
                                transform().rotation());
        return;
    }
    turnTo_ = degrees;
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = bodyOf(record_);
    return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = bodyOf(record_)) b->SetAwake(true);
}

}  // namespace tv
