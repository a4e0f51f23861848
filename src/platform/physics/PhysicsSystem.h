#pragma once
// The 2D physics of a world, over Box2D. Install it once per world:
//   PhysicsSystem::install(world);
// Without it, physics components do nothing (tests of other modules run without physics).
//
// Each fixed step: bodies and colliders enabled since the last step are created, bodies whose
// transform code moved are moved to it, the simulation steps by the fixed step, the bodies move
// their transforms, and then the contacts that began or ended are handed out, in the order the
// step found them. A contact goes to every behaviour of the collider's object and of its body's
// object (when that is another object), on both sides; nothing goes to or about an object that is
// being destroyed. Contacts are counted per pair of colliders, so a collider made of several
// convex pieces enters once; two bodies with one collider each give one entry per body.
#include "platform/core/World.h"
#include "platform/physics/CollisionMatrix.h"

#include <memory>
#include <vector>

namespace tv {

class Collider2D;
class Rigidbody2D;
class WheelJoint2D;
struct BodyRecord;

class PhysicsSystem final : public System {
public:
    // Reads gravity and the collision matrix from the project settings' "physics" section.
    PhysicsSystem();
    ~PhysicsSystem() override;

    // Adds the system to the world (once) and takes in the physics components already enabled.
    static PhysicsSystem& install(World& world);
    static PhysicsSystem* of(const World* world);

    // Reads the "physics" section again (after ProjectSettings::load); a bad section is logged
    // and leaves the previous settings.
    void reloadSettings();

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);
    const CollisionMatrix& collisionMatrix() const;
    void setLayerCollision(int layerA, int layerB, bool collide);
    void setAllowSleeping(bool allow);

    // Every collider that overlaps the circle, on a layer of `layerMask`, once each, in the
    // order the colliders were enabled. Objects being destroyed are left out.
    std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, int layerMask);

    // Creates what was enabled since the last step (queries do this themselves).
    void flush();
    size_t bodyCount() const;
    // CPU time of the stepping thread inside Box2D's own step over the run, apart from the
    // bridge's work around it (benchmarks compare it with the same bodies in a plain Box2D world).
    double solverSeconds() const { return solverSeconds_; }
    uint64_t solverSteps() const { return solverSteps_; }

    void fixedStep(World& world, float dt) override;
    void layerChanged(GameObject& go) override;

    // The Box2D side (physics/detail/PhysicsImpl.h), for the bridge's own files and benchmarks.
    class Impl;
    Impl& internals() const { return *impl_; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class WheelJoint2D;
    struct ContactEvent;

    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void updateMass(BodyRecord& rec);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void markDirty(Collider2D& c);
    void addJoint(WheelJoint2D& j);
    void removeJoint(WheelJoint2D& j);
    void reconnect(WheelJoint2D& j);

    void createBody(Rigidbody2D& rb);
    BodyRecord* ownerFor(Collider2D& c);
    void attach(Collider2D& c);
    void buildShapes(Collider2D& c, BodyRecord& owner);
    void releaseStatic(BodyRecord& rec);
    void connect(WheelJoint2D& j);
    void syncTransforms(float dt);
    void writeTransforms();
    void deliverContacts();

    std::unique_ptr<Impl> impl_;
    double solverSeconds_ = 0;
    uint64_t solverSteps_ = 0;
};

}  // namespace tv
