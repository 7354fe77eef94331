#pragma once
// One level of detail's blades for a one-metre cell: n x n triangles that all share the same
// three positions; the per-blade slot, jittered spot (uv0) and height (uv1) let the shader place
// each blade. One mesh serves every cell of its level.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace game {

struct GrassBladeMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> uv0;  // slot centre (xy) and jittered spot (zw), in the cell's 0..1
    std::vector<glm::vec2> uv1;  // blade height, 0
    std::vector<std::uint32_t> triangles;
    glm::vec3 boundsCenter{0.0f};
    glm::vec3 boundsSize{0.0f};

    int BladeCount() const { return static_cast<int>(positions.size() / 3); }
};

}  // namespace game
