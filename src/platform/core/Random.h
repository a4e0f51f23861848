#pragma once
// The one engine-wide random generator, seedable from the command line; it starts from the
// system's entropy, so only a given seed replays a run.
// Its algorithm (xoshiro128**) is fixed so a seed gives the same draws on every machine.
#include <cstdint>

namespace tv {

// One xoshiro128** stream on a state of its own. `Random` is the engine's; a system whose draws
// must not shift the battle's (the scenery) keeps another.
class RandomStream {
public:
    void seed(uint64_t s);
    uint32_t next();
    // Uniform integer with both bounds included; the bounds may come in either order.
    int Range(int minInclusive, int maxInclusive);
    // Uniform real between the bounds.
    float Range(float a, float b);
    float value();  // in [0, 1]

private:
    uint32_t s_[4] = {1, 2, 3, 4};
};

class Random {
public:
    static void seed(uint64_t s);
    // A fresh seed from the system's entropy, different on every call and in every run.
    static uint64_t entropySeed();
    static uint64_t currentSeed();
    // Uniform integer with both bounds included; the bounds may come in either order.
    static int Range(int minInclusive, int maxInclusive);
    // Uniform real between the bounds.
    static float Range(float a, float b);
    static float value();  // in [0, 1]
    static uint32_t next();
};

}  // namespace tv
