/*
 * Draws numbers from xoshiro128** streams; the static interface forwards to one shared stream and
 * remembers the seed it was given. That stream is seeded from entropy during static
 * initialisation, and a later call to seed restarts it. Nothing here locks, so threads drawing
 * from the same stream need their own synchronisation.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace tv {
namespace {

struct State {
    RandomStream stream;
    uint64_t seed = 0;
};

State& state() {
    static State st;
    return st;
}

// Advances `x` itself, so successive calls with the same variable give successive outputs.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

struct Seeder {
    Seeder() { Random::seed(Random::entropySeed()); }
} seeder;

}  // namespace

// Spreads 64 bits over four words. The two outputs always differ, so the state cannot become all
// zero, from which the generator would return only zeros.
void RandomStream::seed(uint64_t s) {
    uint64_t x = s;
    const uint64_t a = splitmix(x), b = splitmix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
}

uint32_t RandomStream::next() {
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    // Widened because the full int range has 2^32 values. For 1 to 6 the span is 6 and 2^32 % 6 is
    // 4, so the top four draws are rejected.
    const uint64_t span = uint64_t(int64_t(maxInclusive) - int64_t(minInclusive)) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do {
        r = next();
    } while (span <= (uint64_t(1) << 32) && r >= limit);
    return int(int64_t(minInclusive) + int64_t(r % span));
}

float RandomStream::value() {
    // Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 itself
    // reachable.
    return float(next() >> 8) / float((1u << 24) - 1);
}

float RandomStream::Range(float a, float b) {
    return a + (b - a) * value();
}

void Random::seed(uint64_t s) {
    state().seed = s;
    state().stream.seed(s);
}

uint64_t Random::entropySeed() {
    std::random_device device;
    const uint64_t drawn = uint64_t(device()) << 32 | device();
    // The clock as well, where the device is a fixed sequence (some C++ libraries make it one).
    uint64_t clock = uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return drawn ^ splitmix(clock);
}

uint64_t Random::currentSeed() {
    return state().seed;
}

uint32_t Random::next() {
    return state().stream.next();
}

int Random::Range(int minInclusive, int maxInclusive) {
    return state().stream.Range(minInclusive, maxInclusive);
}

float Random::value() {
    return state().stream.value();
}

float Random::Range(float a, float b) {
    return state().stream.Range(a, b);
}

}  // namespace tv
