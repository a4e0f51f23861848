// Registration: components report here as they are enabled and disabled; the work waits for
// the next flush.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace tv {

using namespace physics_detail;

void PhysicsSystem::addBody(Rigidbody2D& rb) {
    if (rb.system_) return;
    rb.system_ = this;
    impl_->pendingBodies.push_back(&rb);
}

void PhysicsSystem::removeBody(Rigidbody2D& rb) {
    Impl& s = *impl_;
    std::erase(s.pendingBodies, &rb);
    rb.system_ = nullptr;
    BodyRecord* rec = rb.record_;
    rb.record_ = nullptr;
    if (!rec) return;
    // Its colliders fall to the next body up, or become static, at the next flush.
    for (Collider2D* c : rec->colliders) {
        c->record_ = nullptr;
        c->fixtures_.clear();
        markDirty(*c);
    }
    rec->colliders.clear();
    s.world.DestroyBody(rec->body);  // ends its contacts and joints through the listeners
    rec->body = nullptr;
    rec->dead = true;
    s.recordsChanged = true;
}

void PhysicsSystem::addCollider(Collider2D& c) {
    if (c.system_) return;
    c.system_ = this;
    if (c.seq_ == 0) c.seq_ = impl_->nextSeq++;
    markDirty(c);
}

void PhysicsSystem::markDirty(Collider2D& c) {
    if (c.dirty_ || c.system_ != this) return;
    c.dirty_ = true;
    impl_->dirtyColliders.push_back(&c);
}

void PhysicsSystem::removeCollider(Collider2D& c) {
    Impl& s = *impl_;
    if (c.dirty_) {
        std::erase(s.dirtyColliders, &c);
        c.dirty_ = false;
    }
    destroyFixtures(c.fixtures_);  // its contacts end and are reported
    if (BodyRecord* rec = c.record_) {
        std::erase(rec->colliders, &c);
        rec->massDirty = true;
        releaseStatic(*rec);
    }
    c.record_ = nullptr;
    c.system_ = nullptr;
}

void PhysicsSystem::releaseStatic(BodyRecord& rec) {
    if (rec.rb || !rec.colliders.empty() || rec.dead) return;
    Impl& s = *impl_;
    s.statics.erase(rec.object);
    s.world.DestroyBody(rec.body);
    rec.body = nullptr;
    rec.dead = true;
    s.recordsChanged = true;
}

}  // namespace tv
