#pragma once
// Serialisable integer 2D vector: stored form of grid positions, converts to and from glm.

#include <glm/vec2.hpp>

#include <cstdint>

namespace game {

struct SVector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr SVector2Int() = default;
    constexpr SVector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    constexpr SVector2Int(glm::ivec2 v) : x(v.x), y(v.y) {}
    constexpr operator glm::ivec2() const { return {x, y}; }
    constexpr bool operator==(const SVector2Int&) const = default;
};

}  // namespace game
