// Queries against the simulated shapes.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/physics/Collider2D.h"

#include <algorithm>

namespace tv {

using namespace physics_detail;

std::vector<Collider2D*> PhysicsSystem::overlapCircleAll(Vec2 center, float radius, int layerMask) {
    flush();
    struct Query final : b2QueryCallback {
        b2CircleShape circle;
        uint32_t mask = 0;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            // With mask 6, layer 2 gives (6 >> 2) & 1 = 1 and passes, while layer 3 gives 0.
            // Returning true tells Box2D to go on with the query.
            if (!((mask >> f->GetFilterData().categoryBits) & 1u)) return true;
            Collider2D* c = colliderOf(f);
            if (c->gameObject().destroying()) return true;
            const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                // The box query finds only candidates, so the real shape is tested here. The
                // circle's centre is already in world coordinates, hence the identity transform.
                if (b2TestOverlap(&circle, 0, f->GetShape(), child, identity, f->GetBody()->GetTransform())) {
                    found.push_back(c);
                    break;
                }
            }
            return true;
        }
    } q;
    q.circle.m_p = toB2(center);
    q.circle.m_radius = std::max(radius, 0.0f);
    q.mask = uint32_t(layerMask);
    b2AABB box;
    box.lowerBound = toB2(center - Vec2(q.circle.m_radius));
    box.upperBound = toB2(center + Vec2(q.circle.m_radius));
    impl_->world.QueryAABB(&q, box);
    // A collider of several pieces is found once per piece. Sorting by its number brings these
    // together, as std::unique needs, and makes the order repeatable.
    std::sort(q.found.begin(), q.found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->seq_ < b->seq_; });
    q.found.erase(std::unique(q.found.begin(), q.found.end()), q.found.end());
    return std::move(q.found);
}

}  // namespace tv
