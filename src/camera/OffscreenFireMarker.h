#pragma once
// Edge markers for enemy fire from beyond the view: while enemy bullets or bombs fly outside the
// left or right edge of the main camera's view, the marker on that edge shows, and for
// `showFor` seconds of game time after the last one. The markers are interface images that take
// no presses, so they never stand between the player and the battlefield.
#include "platform/core/Component.h"

namespace tv {

class OffscreenFireMarker : public Behaviour {
    TV_COMPONENT(OffscreenFireMarker, Behaviour)

public:
    Ref<GameObject> leftMarker;
    Ref<GameObject> rightMarker;
    float showFor = 1;

    void Start() override;
    void LateUpdate() override;

private:
    double lastLeft_ = -1e9;
    double lastRight_ = -1e9;
};

}  // namespace tv
