#include "scenery/SceneryRandom.h"

#include "platform/core/Random.h"

namespace tv {
namespace {

RandomStream& stream() {
    static RandomStream st;
    return st;
}

}  // namespace

void SceneryRandom::seed(uint64_t seed) {
    // A different constant from the engine's, so the two streams never run in step.
    stream().seed(seed ^ 0x5CE7E12A11D5EEDull);
}

void SceneryRandom::seedFromRun() {
    seed(Random::currentSeed());
}

int SceneryRandom::Range(int minInclusive, int maxInclusive) {
    return stream().Range(minInclusive, maxInclusive);
}

float SceneryRandom::Range(float a, float b) {
    return stream().Range(a, b);
}

}  // namespace tv
