#pragma once
// Payload of the grass map's per-texel events: the texel's world position on the ground plane
// (x, z), its grass type and its index in the cut mask (column, row), so a listener that keeps
// per-texel state needs no coordinate transform.

#include "core/config/EGrass.h"

#include <glm/vec2.hpp>

namespace game {

struct ErasedTexel {
    glm::vec2 pos{0.0f};
    EGrass type = EGrass::None;
    glm::ivec2 texel{0};
    bool operator==(const ErasedTexel&) const = default;
};

}  // namespace game
