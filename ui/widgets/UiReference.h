#pragma once
// The interface is laid out on a 1080 x 1920 portrait reference and scaled by
// min(W / 1080, H / 1920) to the window, centred on the axis with room to spare.

#include <glm/vec2.hpp>

#include <algorithm>

namespace game {

struct UiReference {
    static constexpr float kWidth = 1080.0f;
    static constexpr float kHeight = 1920.0f;

    float scale = 0.5f;
    glm::vec2 offset{0.0f};

    static UiReference ForDisplay(glm::vec2 display) {
        UiReference r;
        r.scale = std::max(std::min(display.x / kWidth, display.y / kHeight), 0.0f);
        r.offset = (display - glm::vec2(kWidth, kHeight) * r.scale) * 0.5f;
        return r;
    }
    // Reference units (origin top-left, y down) to window pixels.
    glm::vec2 ToWindow(glm::vec2 reference) const { return offset + reference * scale; }
    float Size(float reference) const { return reference * scale; }
};

}  // namespace game
