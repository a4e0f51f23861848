#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace tv {
namespace {

struct State {
    uint32_t s[4];
    uint64_t seed;
};

State& state() {
    static State st = [] {
        State x{};
        return x;
    }();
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

struct Seeder {
    Seeder() { Random::seed(Random::entropySeed()); }
} seeder;

}  // namespace

void Random::seed(uint64_t s) {
    State& st = state();
    st.seed = s;
    uint64_t x = s;
    uint64_t a = splitmix(x), b = splitmix(x);
    st.s[0] = uint32_t(a);
    st.s[1] = uint32_t(a >> 32);
    st.s[2] = uint32_t(b);
    st.s[3] = uint32_t(b >> 32);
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
    uint32_t* s = state().s;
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

int Random::Range(int minInclusive, int maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    const uint64_t span = uint64_t(int64_t(maxInclusive) - int64_t(minInclusive)) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do {
        r = next();
    } while (span <= (uint64_t(1) << 32) && r >= limit);
    return int(int64_t(minInclusive) + int64_t(r % span));
}

float Random::value() {
    return float(next() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

}  // namespace tv
