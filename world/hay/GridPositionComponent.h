#pragma once
// Hay entity: where the spatial index (CoordinateSystem) filed it: the cell, the place in that
// cell's list and the index's generation (a cleared index files everything again).

#include <cstdint>

namespace game::ecs {

struct GridPositionComponent {
    std::int32_t CellX = 0;
    std::int32_t CellZ = 0;
    std::int32_t Slot = -1;  // -1: not filed
    std::uint32_t Generation = 0;
};

}  // namespace game::ecs
