#pragma once
// Impulses and fade-out of props the hero knocks over or jumps.

#include <glm/vec2.hpp>

namespace game {

struct DestructiblesConfig {
    float TorqueImpulseMax = 0;
    glm::vec2 VelocityImpulseRange{0};
    float VelocityUpAddon = 0;
    glm::vec2 JumpVelocityImpulseRange{0};
    float JumpMaxAngle = 0;
    float DisappearDelay = 0;
    float DisappearDuration = 0;
};

}  // namespace game
