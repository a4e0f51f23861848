// The physics system's life: installing it in a world, taking in what is already enabled.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace tv {

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(*this)) {
    reloadSettings();
}

// Clears the pointers that components keep into this system while impl_ is still whole: its world
// and records go only after this body ends.
PhysicsSystem::~PhysicsSystem() {
    // The world destroys its objects before its systems, so normally nothing is left to unhook.
    Impl& s = *impl_;
    for (auto& rec : s.records) {
        // A dead record's rb may point at a component that is already gone, so it must not be
        // followed.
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
    // Connected joints are found through the Box2D world and waiting ones through pendingJoints,
    // so both are walked.
    for (b2Joint* j = s.world.GetJointList(); j; j = j->GetNext()) {
        if (WheelJoint2D* w = physics_detail::wheelOf(j)) {
            w->joint_ = nullptr;
            w->system_ = nullptr;
        }
    }
    for (WheelJoint2D* j : s.pendingJoints) j->system_ = nullptr;
}

// Calling it again returns the system already there. Components enabled before it existed had
// nothing to register with, so they are gathered here; the add calls only queue them, and their
// bodies, fixtures and joints are made later.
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

Vec2 PhysicsSystem::gravity() const {
    return toVec2(impl_->world.GetGravity());
}
// Lasts until reloadSettings sets gravity again from the project settings.
void PhysicsSystem::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}
void PhysicsSystem::setAllowSleeping(bool allow) {
    impl_->world.SetAllowSleeping(allow);
}

// Dead records stay in the list until the next syncTransforms drops them, so they are left out of
// the count.
size_t PhysicsSystem::bodyCount() const {
    size_t n = 0;
    for (const auto& r : impl_->records) n += r->dead ? 0 : 1;
    return n;
}

}  // namespace tv
