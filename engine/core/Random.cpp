/*
 * Generates repeatable random numbers: Seed() expands one number into four state words, and the
 * other draws are all derived from NextU64().
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// Advances x in place, so successive calls give different words and even seed 0 cannot leave the
// state all zero.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& s : _s) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::NextU64() {
    const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below 1.
float Random::Value() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the span can exceed an int. Range(-2, 3) has span 5, so remainders 0
    // to 4 give -2 to 2.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace engine
