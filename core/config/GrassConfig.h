#pragma once
// Grass rendering and bending. LOD 0 also fixes the resolution of the island's cut mask.

#include "core/config/GrassLOD.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace game {

struct GrassConfig {
    std::vector<GrassLOD> LODs;
    glm::vec2 Height{0};
    float RotationYAngle = 0;  // degrees
    glm::vec3 RotationAxis{0};
    float RotationAxisAngle = 0;  // degrees
    int NoiseTextureSize = 0;
    float BendRadiusAddon = 0;
    float BendForce = 0;
    float UnbendSpeed = 0;  // carried; nothing reads it
};

}  // namespace game
