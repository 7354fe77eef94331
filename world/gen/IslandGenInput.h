#pragma once
// What the island digger is asked for: the area the island may occupy, the brush, the area to dig
// and the style.

#include "core/config/EIslandGenStyle.h"
#include "world/grid/RectInt.h"

#include <glm/vec2.hpp>

namespace game {

struct IslandGenInput {
    RectInt Constraints;
    glm::ivec2 DiggerSize{0, 0};
    int Square = 0;
    EIslandGenStyle Style = EIslandGenStyle::None;
};

}  // namespace game
