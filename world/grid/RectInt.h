#pragma once
// An integer rectangle of grid cells: a min corner and a size, the max corner (min + size) being
// exclusive. The grids, walks and the island generator all share this convention.

#include <glm/vec2.hpp>

namespace game {

struct RectInt {
    glm::ivec2 min{0, 0};
    glm::ivec2 size{0, 0};

    constexpr RectInt() = default;
    constexpr RectInt(glm::ivec2 min_, glm::ivec2 size_) : min(min_), size(size_) {}
    constexpr RectInt(int x, int y, int width, int height) : min(x, y), size(width, height) {}

    constexpr int x() const { return min.x; }
    constexpr int y() const { return min.y; }
    constexpr int width() const { return size.x; }
    constexpr int height() const { return size.y; }
    constexpr glm::ivec2 max() const { return min + size; }
    constexpr bool Empty() const { return size.x <= 0 || size.y <= 0; }
    constexpr bool Contains(glm::ivec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    // From the larger min to the smaller max per axis; negative size where they do not overlap.
    constexpr RectInt Intersection(const RectInt& o) const {
        const glm::ivec2 lo{min.x > o.min.x ? min.x : o.min.x, min.y > o.min.y ? min.y : o.min.y};
        const glm::ivec2 a = max(), b = o.max();
        const glm::ivec2 hi{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
        return {lo, hi - lo};
    }
    constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace game
