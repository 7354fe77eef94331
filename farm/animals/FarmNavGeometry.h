#pragma once
// What the farm's animals walk on: the platform's ground and bridge tops, with every building's
// footprint as a solid block.

#include "engine/nav/NavGeometry.h"
#include "farm/layout/FarmLayout.h"

namespace game {

// Footprint of a building's body around its position (x, z), and its height.
inline constexpr glm::vec3 kBuildingObstacleSize{3.0f, 2.5f, 3.0f};

engine::NavGeometry FarmNavGeometry(const FarmLayout& layout);

}  // namespace game
