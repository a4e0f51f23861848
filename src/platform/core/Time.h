#pragma once
// The engine clock. Game time runs at timeScale (the game plays at 1.3 and pauses at 0);
// fixed steps are 0.02 s of game time. Read through the current world.
#include <cstdint>

namespace tv {

struct Clock {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall advances game time by at most this
    double time = 0;                       // game time since the world began
    double fixedTime = 0;
    double unscaledTime = 0;
    float deltaTime = 0;  // game time of this frame
    float unscaledDeltaTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

class Time {
public:
    static float timeScale();
    static void setTimeScale(float scale);
    // Inside a fixed-step update this is the fixed step, elsewhere the frame's game time.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static float unscaledTime();
    static uint64_t frameCount();
};

}  // namespace tv
