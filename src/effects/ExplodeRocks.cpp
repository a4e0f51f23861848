/*
 * Scatters randomly chosen, randomly scaled prefabs at the object's position when it starts, then
 * places a crater below them. An empty prefab list or a count of zero or less ends the work early,
 * without a crater, but the object's own removal is already scheduled by then.
 */
#include "effects/ExplodeRocks.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace tv {

TV_REFLECT(ExplodeRocks) {
    r.field("prefabArray", &ExplodeRocks::prefabArray);
    r.field("numberOfPrefabsToInstantiate", &ExplodeRocks::numberOfPrefabsToInstantiate);
    r.field("minSize", &ExplodeRocks::minSize);
    r.field("maxSize", &ExplodeRocks::maxSize);
}

void ExplodeRocks::Start() {
    // Debris is fire-and-forget: even a misconfigured one goes away on its own time.
    world().Destroy(&gameObject(), kLifetime * Time::timeScale());
    if (prefabArray.empty()) {
        log::warn("effects", "Prefab array is empty. Please assign prefabs.");
        return;
    }
    if (numberOfPrefabsToInstantiate <= 0) {
        log::warn("effects", "Number of prefabs to instantiate must be greater than 0.");
        return;
    }
    const Vec3 here = transform().position();
    const Quat unrotated{1, 0, 0, 0};
    for (int i = 0; i < numberOfPrefabsToInstantiate; ++i) {
        const Ref<GameObject>& chosen =
            prefabArray[Random::Range(0, static_cast<int>(prefabArray.size()) - 1)];
        // The axes are drawn separately, so fragments come out stretched: the default limits allow
        // (0.5, 2, 1). The scale is drawn before the check for a missing prefab, so such an entry
        // still uses up one of the throws.
        randomScale = Vec3{Random::Range(minSize.x, maxSize.x), Random::Range(minSize.y, maxSize.y),
                           Random::Range(minSize.z, maxSize.z)};
        if (!chosen) continue;  // an entry whose asset is missing throws nothing
        world().Instantiate(*chosen, here, unrotated).transform().setLocalScale(randomScale);
    }
    // The crater reuses the scale drawn last in the loop.
    if (GameObject* crater = Assets::LoadPrefab(kCrater)) {
        world()
            .Instantiate(*crater, Vec3{here.x, kCraterY, 0}, unrotated)
            .transform()
            .setLocalScale(randomScale);
    }
    world().Destroy(&gameObject(), kLifetime * Time::timeScale());
}

}  // namespace tv
