#pragma once
// One mesh vertex as the GPU reads it: position, normal, texture coordinates.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

}  // namespace engine
