#pragma once
// A simulated body. Its colliders are those on its object and below, down to the next body.
// Moving the object's transform from code moves the body before the next physics step; after
// each step the body moves the transform (position in x and y, turn about z; depth is kept).
#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

#include <optional>

namespace tv {

class PhysicsSystem;
struct BodyRecord;

class Rigidbody2D : public Behaviour {
    TV_COMPONENT(Rigidbody2D, Behaviour)

public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    // The mass as set, or as computed from the colliders' density with useAutoMass.
    float mass() const;
    void setMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool on);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D mode);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    // World position of the body and its turn about z in degrees.
    Vec2 position() const;
    float rotation() const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the point over the next step, pushing what is in the way (kinematic
    // bodies are meant to move this way).
    void MovePosition(Vec2 worldPoint);
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    static void reflect(Reflector<Rigidbody2D>& r);

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    Vec2 velocity_{0, 0};
    float angularVelocity_ = 0;

    PhysicsSystem* system_ = nullptr;
    BodyRecord* record_ = nullptr;
    // Pushes given before the body exists, applied when it is created.
    Vec2 pendingForce_{0, 0};
    Vec2 pendingImpulse_{0, 0};
    std::optional<Vec2> moveTo_;
    std::optional<float> turnTo_;
};

}  // namespace tv
