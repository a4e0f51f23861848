/*
 * Forwards physics queries and settings to the PhysicsSystem of the current world, looked up on
 * each call and not kept. Without a system, queries return an empty or standard answer and setters
 * do nothing. The mask and layer helpers do not look for a system.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/ProjectSettings.h"
#include "platform/physics/PhysicsSystem.h"

namespace tv {
namespace {

PhysicsSystem* current() {
    return PhysicsSystem::of(World::currentOrNull());
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    PhysicsSystem* s = current();
    return s ? s->overlapCircleAll(center, radius, layerMask) : std::vector<Collider2D*>{};
}

Vec2 Physics2D::gravity() {
    const PhysicsSystem* s = current();
    return s ? s->gravity() : Vec2(0, -9.81f);
}

void Physics2D::setGravity(Vec2 gravity) {
    if (PhysicsSystem* s = current()) s->setGravity(gravity);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    const PhysicsSystem* s = current();
    // Without physics no pair is reported as ignored.
    return s && !s->collisionMatrix().collides(layerA, layerB);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsSystem* s = current()) s->setLayerCollision(layerA, layerB, !ignore);
}

int Physics2D::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        // Layers 3 and 5 give 8 | 32 = 40.
        if (const int i = ProjectSettings::layerIndex(name); i >= 0) mask |= 1u << i;
    }
    return int(mask);
}

void Physics2D::SetLayerRecursively(GameObject& go, int layer, bool includeInactive) {
    // Stopping at an inactive object also leaves its descendants untouched. Assets are exempt from
    // the test, so their layers are set either way.
    if (!includeInactive && !go.activeInHierarchy() && !go.isAsset()) return;
    go.setLayer(layer);
    for (GameObject* c : go.children()) SetLayerRecursively(*c, layer, includeInactive);
}

}  // namespace tv
