#pragma once
// Process-wide physics settings. The physics world reads its gravity from here when it steps,
// so a change applies to every scene from the next fixed step on.

#include <glm/vec3.hpp>

namespace engine {

class Physics {
public:
    // Default: 9.81 units per second squared, straight down.
    static void SetGravity(const glm::vec3& gravity);
    static glm::vec3 Gravity();

private:
    static glm::vec3 _gravity;
};

}  // namespace engine
