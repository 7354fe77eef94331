#pragma once
// Hay entity: the grass type the hay came from (its value and colour).

#include "core/config/EGrass.h"

namespace game::ecs {

struct HayComponent {
    EGrass Type = EGrass::None;
};

}  // namespace game::ecs
