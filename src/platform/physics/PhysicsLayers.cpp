// Layers: the collision matrix from the settings, and the layer each fixture carries.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/Collider2D.h"

namespace tv {
namespace {

// Existing contacts keep the answer the filter gave when they were made, so a matrix change
// reaches them only once their fixtures are refiltered; Box2D then asks again in its next step.
void refilterAll(b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
}

}  // namespace

void PhysicsSystem::reloadSettings() {
    const auto& section = ProjectSettings::section("physics");
    try {
        CollisionMatrix m = CollisionMatrix::fromJson(section, "ProjectSettings.json");
        const Vec2 g = CollisionMatrix::gravityFromJson(section, "ProjectSettings.json");
        // Both values are read before either is stored, so an error in gravity cannot leave a new
        // matrix beside the old gravity.
        impl_->matrix = m;
        impl_->world.SetGravity(toB2(g));
    } catch (const DataError& e) {
        log::error("physics", "{}", e.what());
        return;
    }
    refilterAll(impl_->world);
}

const CollisionMatrix& PhysicsSystem::collisionMatrix() const {
    return impl_->matrix;
}

void PhysicsSystem::setLayerCollision(int a, int b, bool collide) {
    impl_->matrix.set(a, b, collide);
    refilterAll(impl_->world);
}

void PhysicsSystem::layerChanged(GameObject& go) {
    for (Collider2D* c : go.GetComponents<Collider2D>()) {
        if (c->system_ != this) continue;
        for (detail::Fixture* h : c->fixtures_) {
            b2Fixture* f = toB2(h);
            b2Filter fd = f->GetFilterData();
            // The layer's number itself is stored, not a bit: layer 5 is written as 5, which
            // overlapCircleAll uses as a shift.
            fd.categoryBits = uint16_t(go.layer());
            f->SetFilterData(fd);  // takes effect in the next step
        }
    }
}

}  // namespace tv
