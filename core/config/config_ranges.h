#pragma once
// Ranges of the numbers in designer records, checked when a record is read. Each record keeps
// one table next to its field list:
//
//   CheckRanges(r, c, {
//       Positive("GrassCellsIn1hay", &HayConfig::GrassCellsIn1hay),
//       Between("NoiseTextureSize", &GrassConfig::NoiseTextureSize, 1, 4096),
//   });
//
// A value outside its range fails the read with the file and the field named, like any other
// error of the record. A vec2 has both its components checked.

#include "engine/serial/RecordReader.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <variant>

namespace game {

template <typename C>
struct FieldRange {
    const char* name;
    std::variant<int C::*, float C::*, glm::vec2 C::*> member;
    double min;
    double max;
    bool minExclusive;  // min itself is refused: "greater than min"
};

// Greater than 0 (a count, rate, size or capacity something divides by or loops over).
template <typename C, typename T>
FieldRange<C> Positive(const char* name, T C::*member, double max = std::numeric_limits<double>::max()) {
    return {name, member, 0.0, max, true};
}
// 0 or more (a delay, a duration, an optional count).
template <typename C, typename T>
FieldRange<C> NotNegative(const char* name, T C::*member, double max = std::numeric_limits<double>::max()) {
    return {name, member, 0.0, max, false};
}
template <typename C, typename T>
FieldRange<C> Between(const char* name, T C::*member, double min, double max) {
    return {name, member, min, max, false};
}

namespace detail {

inline std::string RangeText(double min, double max, bool minExclusive) {
    const bool bounded = max < std::numeric_limits<double>::max();
    if (minExclusive)
        return bounded ? fmt::format("must be greater than {} and at most {}", min, max)
                       : fmt::format("must be greater than {}", min);
    if (!bounded) return min == 0 ? std::string("must not be negative") : fmt::format("must be {} or more", min);
    return fmt::format("must be between {} and {}", min, max);
}

inline bool InRange(double v, double min, double max, bool minExclusive) {
    if (!std::isfinite(v)) return false;
    return (minExclusive ? v > min : v >= min) && v <= max;
}

}  // namespace detail

template <typename C>
void CheckRanges(engine::RecordReader& r, const C& c, std::initializer_list<FieldRange<C>> table) {
    for (const FieldRange<C>& range : table) {
        if (!r.Has(range.name)) continue;
        bool ok = true;
        std::string shown;
        std::visit(
            [&](auto member) {
                const auto& value = c.*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, glm::vec2>) {
                    ok = detail::InRange(value.x, range.min, range.max, range.minExclusive) &&
                         detail::InRange(value.y, range.min, range.max, range.minExclusive);
                    shown = fmt::format("[{}, {}]", value.x, value.y);
                } else {
                    ok = detail::InRange(static_cast<double>(value), range.min, range.max, range.minExclusive);
                    shown = fmt::format("{}", value);
                }
            },
            range.member);
        if (!ok)
            r.Fail(range.name,
                   fmt::format("{} ({})", detail::RangeText(range.min, range.max, range.minExclusive), shown));
    }
}

}  // namespace game
