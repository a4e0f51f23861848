#include "scenery/SceneryRandom.h"

#include "platform/core/Random.h"

#include <utility>

namespace tv {
namespace {

// xoshiro128**, as the engine's generator, on a state of its own.
struct Stream {
    uint32_t s[4] = {1, 2, 3, 4};
};

Stream& stream() {
    static Stream st;
    return st;
}

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t next() {
    uint32_t* s = stream().s;
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

}  // namespace

void SceneryRandom::seed(uint64_t seed) {
    // A different constant from the engine's, so the two streams never run in step.
    uint64_t x = seed ^ 0x5CE7E12A11D5EEDull;
    const uint64_t a = splitmix(x), b = splitmix(x);
    uint32_t* s = stream().s;
    s[0] = uint32_t(a);
    s[1] = uint32_t(a >> 32);
    s[2] = uint32_t(b);
    s[3] = uint32_t(b >> 32);
}

void SceneryRandom::seedFromRun() {
    seed(Random::currentSeed());
}

int SceneryRandom::Range(int minInclusive, int maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    const uint64_t span = uint64_t(int64_t(maxInclusive) - int64_t(minInclusive)) + 1;
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do {
        r = next();
    } while (span <= (uint64_t(1) << 32) && r >= limit);
    return int(int64_t(minInclusive) + int64_t(r % span));
}

float SceneryRandom::Range(float a, float b) {
    return a + (b - a) * (float(next() >> 8) / float((1u << 24) - 1));
}

}  // namespace tv
