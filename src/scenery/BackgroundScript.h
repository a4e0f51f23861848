#pragma once
// Sends a flying object (birds, a plane, a balloon) across the sky every 5 seconds, from beyond
// one end of the map towards the other; BgObjectMove flies it.
#include "platform/core/Component.h"

#include <vector>

namespace tv {

class BackgroundScript : public Behaviour {
    TV_COMPONENT(BackgroundScript, Behaviour)

public:
    std::vector<Ref<GameObject>> bgObjects;
    Vec3 firstmappos{0, 0, 0};
    Vec3 lastmappos{0, 0, 0};
    float rndyukseklik = 7;
    float pivotYukseklik = 0;
    int rndcreatetime = 0;
    int rndobj = 0;
    int rl = 0;
    float baslangicMesafe = -5;

    void Start() override;
    void CreateBackgroundObject();

    static constexpr float kEvery = 5;
    static constexpr float kLowest = 2.4f, kHighest = 4.3f;
};

// Flies along its own x axis (a flyer turned half about y flies left) and goes after 35 seconds
// of normal speed.
class BgObjectMove : public Behaviour {
    TV_COMPONENT(BgObjectMove, Behaviour)

public:
    float speed = 0;

    void Start() override;
    void Update() override;

    static constexpr float kLifetime = 35;
};

}  // namespace tv
