#pragma once
// Payload of the grass map's per-texel events: the texel's world position on the ground plane
// (x, z) and its grass type.

#include "core/config/EGrass.h"

#include <glm/vec2.hpp>

namespace game {

struct ErasedTexel {
    glm::vec2 pos{0.0f};
    EGrass type = EGrass::None;
    bool operator==(const ErasedTexel&) const = default;
};

}  // namespace game
