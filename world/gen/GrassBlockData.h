#pragma once
// One placed grass block: a whole-unit cell of the island with its grass type. The two bottom rows
// of the island are inactive, and the ten bottom rows always show their first level of detail.

#include "core/config/EGrass.h"

#include <glm/vec2.hpp>

namespace game {

struct GrassBlockData {
    glm::ivec2 Pos{0, 0};  // world (x, z); the block stands at (x, 0, z)
    EGrass Type = EGrass::None;
    bool Active = true;
    bool Lod0Only = false;  // no LOD levels; LODs 1 and 2 switched off
    bool operator==(const GrassBlockData&) const = default;
};

}  // namespace game
