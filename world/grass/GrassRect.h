#pragma once
// A world rectangle of the ground plane (x, z) as min and max corners: an eraser's swept bounds
// and the rectangle of an area erase.

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace game {

struct GrassRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    bool IsZero() const { return min == glm::vec2(0.0f) && max == glm::vec2(0.0f); }
    // Bounding rectangle of both; the all-zero rectangle counts as nothing when it is this one.
    GrassRect Unite(const GrassRect& other) const {
        if (IsZero()) return other;
        return {glm::min(min, other.min), glm::max(max, other.max)};
    }
    bool operator==(const GrassRect&) const = default;
};

}  // namespace game
