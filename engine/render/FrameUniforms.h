#pragma once
// The values every draw of a frame shares: the camera, the main light, the sky and ground
// ambient, the fog and the shadow map's view. The renderer fills one per frame and the device
// sets them on each shader it uses. Colours are linear; lit shaders decode their albedo from
// sRGB, light in linear space and encode the result back.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct FrameUniforms {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.0f, 1.0f, 0.0f};  // towards the light, normalised
    glm::vec3 lightColor{1.0f};                  // colour times intensity
    glm::vec3 ambient{0.3f};                     // from the sky, on faces looking up
    glm::vec3 groundAmbient{0.3f};               // bounced off the ground, on faces looking down
    glm::vec3 fogColor{1.0f};
    float fogStart = 0.0f;  // distances from the camera; fogEnd <= fogStart is no fog
    float fogEnd = 0.0f;
    // World to the shadow map's clip space; shadows are off while shadowed is false.
    glm::mat4 shadowViewProj{1.0f};
    bool shadowed = false;
    // The projection mirrors x (the camera's lens for the left-handed world): the meshes'
    // counter-clockwise fronts wind clockwise on screen.
    bool mirrored = false;

    bool operator==(const FrameUniforms&) const = default;
};

}  // namespace engine
