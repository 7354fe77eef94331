#pragma once
// Hay entity: key of the spatial-hash cell it was last filed under (CoordinateSystem).

#include <cstdint>

namespace game::ecs {

struct GridPositionComponent {
    std::int32_t Hash = 0;
};

}  // namespace game::ecs
