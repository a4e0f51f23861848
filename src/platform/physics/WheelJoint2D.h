#pragma once
// A wheel on a sprung axle with an optional motor, between this object's Rigidbody2D and
// `connectedBody` (the wheel; without one the wheel turns against the world).
// Anchors are in each body's local space and follow its lossy scale, so a car mirrored by a
// negative x scale mirrors its axles; a half turn about y does not (code that turns a car round
// that way negates the anchors' x itself).
#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace tv {

namespace detail {
struct Joint;  // a Box2D joint, known only inside the physics library
}  // namespace detail

class PhysicsSystem;
class Rigidbody2D;

class WheelJoint2D : public Behaviour {
    TV_COMPONENT(WheelJoint2D, Behaviour)

public:
    ~WheelJoint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    // Until the joint first connects, with autoConfigureConnectedAnchor the connected anchor is
    // taken from where the anchor lies on the connected body; setting it turns that off.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on) { autoConfigure_ = on; }
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    JointMotor2D motor() const { return motor_; }
    void setMotor(JointMotor2D motor);
    void setMotorSpeed(float degreesPerSecond);
    JointSuspension2D suspension() const { return suspension_; }
    void setSuspension(JointSuspension2D suspension);

    // The wheel's turning speed relative to the body, degrees per second; 0 when not connected.
    float jointSpeed() const;
    bool connected() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    static void reflect(Reflector<WheelJoint2D>& r);
    void reconnect();
    void applyMotor();
    void applySuspension();

    Ref<Rigidbody2D> connectedBody_;
    Vec2 anchor_{0, 0};
    Vec2 connectedAnchor_{0, 0};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useMotor_ = false;
    JointMotor2D motor_;
    JointSuspension2D suspension_;

    PhysicsSystem* system_ = nullptr;
    detail::Joint* joint_ = nullptr;
    bool pending_ = false;
};

}  // namespace tv
