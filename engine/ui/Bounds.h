#pragma once
// An axis-aligned box given by its centre and full size; what relative-bounds queries of UI
// rectangles answer (a flat rectangle has size z 0).

#include <glm/vec3.hpp>

namespace engine::ui {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine::ui
