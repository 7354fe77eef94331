#include "engine/text/rounding.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Explicit rather than std::nearbyint, which would follow whatever rounding mode is set.
double HalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;  // exact for every double of magnitude below 2^52
    if (diff > 0.5) return floor + 1.0;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

}  // namespace

int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = HalfEven(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

int RoundToInt(float value) {
    return RoundToInt(static_cast<double>(value));
}

float RoundHalfEven(float value) {
    if (!std::isfinite(value)) return value;
    return static_cast<float>(HalfEven(static_cast<double>(value)));
}

}  // namespace engine
