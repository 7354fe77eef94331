#pragma once
// The values every draw of a frame shares: the camera and the light. The renderer fills one per
// frame and the device sets them on each shader it uses.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct FrameUniforms {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.0f, 1.0f, 0.0f};  // towards the light, normalised
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.3f};
};

}  // namespace engine
