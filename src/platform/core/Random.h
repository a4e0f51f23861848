#pragma once
// The one engine-wide random generator, seedable from the command line.
// Its algorithm (xoshiro128**) is fixed so a seed gives the same draws on every machine.
#include <cstdint>

namespace tv {

class Random {
public:
    static void seed(uint64_t s);
    static uint64_t currentSeed();
    // Uniform integer with both bounds included; the bounds may come in either order.
    static int Range(int minInclusive, int maxInclusive);
    // Uniform real between the bounds.
    static float Range(float a, float b);
    static float value();  // in [0, 1]
    static uint32_t next();
};

}  // namespace tv
