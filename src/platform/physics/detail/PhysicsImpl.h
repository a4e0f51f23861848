#pragma once
// The physics system's state over Box2D, shared by the files that make up PhysicsSystem.
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/detail/BodyRecord.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tv {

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
    void BeginContact(b2Contact* contact) override { contactBegan(contact); }
    void EndContact(b2Contact* contact) override { contactEnded(contact); }
    void SayGoodbye(b2Joint* joint) override { jointDropped(joint); }
    void SayGoodbye(b2Fixture*) override {}  // the bridge forgets its fixtures itself

    void contactBegan(b2Contact* contact);
    void contactEnded(b2Contact* contact);
    void jointDropped(b2Joint* joint);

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
    std::vector<ContactEvent> delivering;  // the step's events while they are handed out (kept for its room)
    Collider2D* rebuilding = nullptr;
    uint32_t nextSeq = 1;
    bool recordsChanged = false;
};

namespace physics_detail {

inline Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
inline WheelJoint2D* wheelOf(b2Joint* j) {
    return reinterpret_cast<WheelJoint2D*>(j->GetUserData().pointer);
}

// The object's world x/y map (and its world z).
Affine2 worldOf(const GameObject& go, float* z = nullptr);
Vec2 lossyOf(const GameObject& go);
int depthOf(const GameObject& go);
// The record's pose, rest shape and depth, from where the object stands now.
void place(BodyRecord& rec, GameObject& go);
// Ends the fixtures' contacts (reported through the listener) and forgets them.
void destroyFixtures(std::vector<detail::Fixture*>& fixtures);

}  // namespace physics_detail
}  // namespace tv
