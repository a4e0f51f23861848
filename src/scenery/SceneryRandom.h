#pragma once
// The draws of the scenery that takes no part in the fighting (background rows, flying objects).
// They come from a stream of their own, seeded from the run's seed: one seed still gives one
// picture, and the look never shifts the draws the battle makes.
#include <cstdint>

namespace tv {

class SceneryRandom {
public:
    // Both bounds included; either order.
    static int Range(int minInclusive, int maxInclusive);
    static float Range(float a, float b);
    // Starts the stream again from `seed` (a scene start does it from the run's seed).
    static void seed(uint64_t seed);
    static void seedFromRun();
};

}  // namespace tv
