#pragma once
// How far the battle camera can see: the drag range between the two home pieces (4.4 inside each),
// widened by half the widest view the game supports (21:9 at the farthest zoom). The background
// is laid to cover all of it, so no screen shape or zoom finds its end.
#include "platform/core/Types.h"

namespace tv {

class World;

struct CameraReach {
    float left = 0, right = 0;              // world x the view may show
    float cameraLeft = 0, cameraRight = 0;  // x the camera itself may stand at
    float cameraStart = 0;                  // x of the camera when the battle starts
    float halfWidth = 0;                    // of the widest view

    static constexpr float kWidestAspect = 21.0f / 9.0f;
    // The farthest zoom (half the view's height): the scene's own 5.5 with room to spare.
    static constexpr float kFarthestSize = 6.0f;
    static constexpr float kDragMargin = 4.4f;

    // From the pieces tagged "firstmap" and "lastmap" and the main camera; the camera's own x on
    // both sides when there is no map.
    static CameraReach ofBattle(const World& world);

    // The part of a layer that must be laid: local x of a layer that follows `follow` of the
    // camera's movement from `cameraStart`, drawn at `scale`.
    struct Span {
        float from, to;
    };
    Span layerSpan(float follow, float scale) const;
};

}  // namespace tv
