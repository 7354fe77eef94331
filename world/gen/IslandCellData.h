#pragma once
// One placed island cell (one dug brush): where it stands, its size on the ground, and which of
// its four side walls show. Visible sides take the water look; the Down walls of the bottom row
// face the entrance and have no collider.

#include "core/config/EDir.h"

#include <glm/vec2.hpp>

#include <array>

namespace game {

struct IslandCellData {
    glm::ivec2 Pos{0, 0};              // world (x, z) of its min corner
    glm::ivec2 MiniPos{0, 0};          // brush position on the digger's mini map
    glm::ivec2 Scale{1, 1};            // local scale on x and z: the brush size
    std::array<bool, 4> SideActive{};  // by EDir value
    bool DownCollider = true;

    bool IsSideActive(EDir side) const { return SideActive[static_cast<size_t>(side)]; }
    bool operator==(const IslandCellData&) const = default;
};

}  // namespace game
