#pragma once
// Placement of an entity in the world: position and rotation (entities here carry no scale).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace engine::ecs {

struct Translation {
    glm::vec3 Value{0.0f};
};

struct Rotation {
    glm::quat Value{1.0f, 0.0f, 0.0f, 0.0f};
};

// What the instanced renderer draws for an entity: names in the mesh and material registries.
struct RenderMesh {
    std::string Mesh;
    std::string Material;
};

}  // namespace engine::ecs
