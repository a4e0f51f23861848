#pragma once
// The advance bar: how far the player's front unit has come across the map. A full bar tells the
// enemy command to stop producing; it may produce again once the front falls back.
#include "platform/core/Component.h"

namespace tv {

class Image;

class VictoryBarsScript : public Behaviour {
    TV_COMPONENT(VictoryBarsScript, Behaviour)

public:
    Ref<Image> LeftBar;
    Ref<Image> RightBar;
    float targetFillAmountLeft = 0;
    float currentFillAmountLeft = 0;
    float fillSpeed = 0.1f;  // of the bar per second
    bool enemyStop = false;
    int mapSize = 4;
    float flagMesafe = 0;  // the x at which the bar is full

    void Start() override;
    void Update() override;

    void UpdateTargetAmount();

    // The x of a full bar for a map of `mapSize` pieces.
    static float FlagDistanceFor(int mapSize);
};

}  // namespace tv
