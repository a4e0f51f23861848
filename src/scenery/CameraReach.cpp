#include "scenery/CameraReach.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace tv {

CameraReach CameraReach::ofBattle(const World& world) {
    CameraReach r;
    const Camera* cam = Camera::main();
    r.cameraStart = cam ? cam->transform().position().x : 0;
    const float size = std::max(cam ? cam->orthographicSize : 0.0f, kFarthestSize);
    r.halfWidth = size * std::max(kWidestAspect, cam ? cam->aspect() : 0.0f);
    const GameObject* first = world.FindWithTag("firstmap");
    const GameObject* last = world.FindWithTag("lastmap");
    r.cameraLeft = first ? first->transform().position().x + kDragMargin : r.cameraStart;
    r.cameraRight = last ? last->transform().position().x - kDragMargin : r.cameraStart;
    // The camera starts at the home base, which may lie outside the drag range on a short map.
    r.cameraLeft = std::min(r.cameraLeft, r.cameraStart);
    r.cameraRight = std::max({r.cameraRight, r.cameraStart, r.cameraLeft});
    r.left = r.cameraLeft - r.halfWidth;
    r.right = r.cameraRight + r.halfWidth;
    return r;
}

CameraReach::Span CameraReach::layerSpan(float follow, float scale) const {
    // A layer point at local p shows at world follow × (camera − start) + scale × p; at camera c
    // the view needs world c ± halfWidth. The extremes come at the ends of the camera's range.
    const float s = std::max(scale, 1e-4f);
    const float lo = ((1 - follow) * cameraLeft + follow * cameraStart - halfWidth) / s;
    const float hi = ((1 - follow) * cameraRight + follow * cameraStart + halfWidth) / s;
    return {std::min(lo, hi), std::max(lo, hi)};
}

}  // namespace tv
