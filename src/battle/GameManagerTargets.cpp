#include "battle/GameManager.h"

#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "settings/Side.h"

namespace tv {

namespace {

// The unit of a side on the ground band (y < 0) farthest from or nearest to `point`, by distance
// in the x-y plane. Ties go as in a stable ascending order: the last of the farthest, the first of
// the nearest.
GameObject* foremostUnit(const World& world, std::string_view tag, Vec2 point, bool farthest) {
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (GameObject* go : world.FindGameObjectsWithTag(tag)) {
        const Vec3 p = go->transform().position();
        if (p.y >= 0) continue;
        const float d = glm::distance(Vec2(p.x, p.y), point);
        if (!best || (farthest ? d >= bestDistance : d < bestDistance)) {
            best = go;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

void GameManager::FindClosestTargets() {
    LeftTarget = FindClosestTargetLeft({-1, 0});
    RightTarget = FindClosestTargetRight({1, 0});
}

GameObject* GameManager::FindClosestTargetLeft(Vec2 direction) const {
    return foremostUnit(world(), sideTag(Side::Left), direction, true);
}

GameObject* GameManager::FindClosestTargetRight(Vec2 direction) const {
    return foremostUnit(world(), sideTag(Side::Right), direction, false);
}

void GameManager::UpdateCurrentPos(GameObject* goPos) {
    if (!goPos) return;
    Vec3 p = goPos->transform().position();
    p.z = Random::Range(-2.0f, 2.0f);
    goPos->transform().setPosition(p);
}

}  // namespace tv
