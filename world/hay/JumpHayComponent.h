#pragma once
// Freshly cut hay: the launch impulse still to apply (IsSpawned until then), an unused spin, and
// the least seconds of physics before it may be frozen.

#include <glm/vec3.hpp>

namespace game::ecs {

struct JumpHayComponent {
    bool IsSpawned = false;
    glm::vec3 Speed{0.0f};
    glm::vec3 RotationSpeed{0.0f};  // nothing reads it
    float MaxJumpDuration = 0.0f;
};

}  // namespace game::ecs
