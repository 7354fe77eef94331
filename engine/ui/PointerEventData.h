#pragma once
// What a UI pointer handler is told: where the pointer is and where it went down, in screen
// space (pixels, origin bottom-left, y up), and how far it moved since the last event.

#include <glm/vec2.hpp>

namespace engine::ui {

struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
};

}  // namespace engine::ui
