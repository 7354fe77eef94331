#pragma once
// One copy of a mesh in an instanced draw: its model matrix and a colour the shader multiplies
// in. Instanced shaders read these as vertex inputs: location 3 to 6 the matrix columns,
// location 7 the colour (see InstancedShader.h).

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

}  // namespace engine
