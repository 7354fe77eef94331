#pragma once
// A runtime grass material: the source material's look (its base colour) plus the values the
// grass shader reads per material: "_RotationY", "_RotationAxis", "_GrassMap" with its offset,
// "_Noise", "_BendForce" and "_Density".

#include "core/config/ConfigTypes.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace game {

class GrassMaskTexture;
class GrassNoiseTexture;

struct GrassMaterial {
    MaterialName Source;
    Color BaseColor{0.35f, 0.65f, 0.25f, 1.0f};
    Color TipColor{0.6f, 0.85f, 0.35f, 1.0f};
    glm::mat4 RotationY{1.0f};
    glm::mat4 RotationAxis{1.0f};
    const GrassMaskTexture* GrassMap = nullptr;
    glm::vec2 GrassMapOffset{0.0f};  // min corner of the grass area, metres
    glm::vec2 GrassMapScale{1.0f};   // as in the source material
    std::shared_ptr<const GrassNoiseTexture> Noise;
    float BendForce = 0.0f;
    int Density = 0;
};

}  // namespace game
