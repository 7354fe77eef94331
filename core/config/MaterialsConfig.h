#pragma once
// Shared materials: the look of a building that is still locked.

#include "core/config/ConfigTypes.h"

namespace game {

struct MaterialsConfig {
    MaterialName LockedBuilding;
};

}  // namespace game
