#pragma once
// An axis-aligned rectangle of the UI: a position (its minimum corner) and a size. In canvas and
// screen space y points up, as the game's layout rules are written (origin bottom-left).

#include <glm/vec2.hpp>

namespace engine::ui {

struct Rect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Min() const { return position; }
    glm::vec2 Max() const { return position + size; }
    glm::vec2 Center() const { return position + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    // Edges included, so a tap on the border of a button still counts.
    bool Contains(const glm::vec2& p) const {
        return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x && p.y <= position.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
