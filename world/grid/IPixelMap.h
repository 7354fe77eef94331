#pragma once
// A picture of a grid map, one texture pixel per cell, for inspecting the map tools.

#include "engine/render/Color32.h"

#include <glm/vec2.hpp>

namespace game {

struct PixelTexture;

class IPixelMap {
public:
    virtual ~IPixelMap() = default;
    virtual const PixelTexture& Texture() const = 0;
    // Pixel (pos - shown rectangle's min) = colour; nothing is uploaded.
    virtual void Set(glm::ivec2 pos, engine::Color32 colour) = 0;
    virtual void Refresh() = 0;
    virtual void Disable() = 0;
    virtual void Toggle() = 0;
    virtual void ApplyTexture() = 0;
};

}  // namespace game
