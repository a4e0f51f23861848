/*
 * Walks startPosX to the right, dropping a copy of a randomly picked object at each stop and
 * giving its sprite one shared colour and sorting order. Each copy keeps its asset's own height.
 */
#include "scenery/CreateBgObjects.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "scenery/SceneryRandom.h"

namespace tv {

TV_REFLECT(CreateBgObjects) {
    r.field("itemcount", &CreateBgObjects::itemcount);
    r.field("objects", &CreateBgObjects::objects);
    r.field("startPosX", &CreateBgObjects::startPosX);
}

void CreateBgObjects::Start() {
    if (itemcount < 1 || objects.empty()) {
        log::warn("scenery", "itemcount 0'dan küçük veya objects dizisi boş.");
        return;
    }
    for (int i = 0; i < itemcount; ++i) {
        const Ref<GameObject>& pick = objects[size_t(SceneryRandom::Range(0, int(objects.size()) - 1))];
        if (GameObject* asset = pick.get()) {
            GameObject& copy = world().Instantiate(
                *asset, Vec3(startPosX, asset->transform().position().y, 0), Quat(1, 0, 0, 0));
            if (auto* look = copy.GetComponent<SpriteRenderer>()) {
                look->sortingOrder = kSortingOrder;
                look->color = kColor;
            }
        }
        // An empty pick still takes its step and leaves a wider gap. From 0 with draws of 5 and 3,
        // copies stand at 0 and 5, and startPosX ends at 8.
        startPosX += SceneryRandom::Range(2.0f, 12.0f);
    }
}

}  // namespace tv
