#pragma once
// Shared templates: the floating reward label and a backpack layer.

#include "core/config/ConfigTypes.h"

namespace game {

struct PrefabConfig {
    TemplateName RewardBillboardPrefab;
    TemplateName JointLayerPrefab;
};

}  // namespace game
