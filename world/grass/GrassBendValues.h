#pragma once
// The grass shader's global bend inputs: "_BendPoint" (x1, z1, x2, z2), "_BendRadius" and
// "_BendForce". The bender writes them each frame; the grass renderer reads them.

#include <glm/vec4.hpp>

namespace game {

struct GrassBendValues {
    glm::vec4 BendPoint{0.0f};
    float BendRadius = 0.0f;
    float BendForce = 0.0f;
};

}  // namespace game
