#pragma once
// A seedable random source. Same seed, same draws, on every machine: generation and scripted
// runs depend on it, so it is our own generator rather than a std distribution.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t NextU64();
    // [0, 1)
    float Value();
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max] for floats.
    float Range(float min, float max);

    // The process-wide source that --seed sets.
    static Random& Shared();

private:
    uint64_t _s[4];
};

}  // namespace engine
