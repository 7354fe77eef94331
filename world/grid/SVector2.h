#pragma once
// Serialisable float 2D vector; converts to and from glm.

#include <glm/vec2.hpp>

namespace game {

struct SVector2 {
    float x = 0;
    float y = 0;

    constexpr SVector2() = default;
    constexpr SVector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr SVector2(glm::vec2 v) : x(v.x), y(v.y) {}
    constexpr operator glm::vec2() const { return {x, y}; }
    constexpr bool operator==(const SVector2&) const = default;
};

}  // namespace game
