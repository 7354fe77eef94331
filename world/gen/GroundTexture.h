#pragma once
// The island's ground colour texture as CPU pixels: one RGBA8 pixel per grass cell, row 0 being the
// lowest world row (the order GL uploads), x fastest. Pixel (x, y) shows world cell Offset + (x, y);
// the ground material samples it as "_ColorTex" with Offset as the texture offset. Alpha is
// always opaque (the texture holds colour only).

#include "engine/render/Color32.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <vector>

namespace game {

struct GroundTexture {
    int Width = 0;
    int Height = 0;
    glm::ivec2 Offset{0, 0};
    std::vector<engine::Color32> Pixels;

    engine::Color32 At(int x, int y) const {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

}  // namespace game
