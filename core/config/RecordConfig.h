#pragma once
// Settings of the developers' recording aid.

#include "core/config/ConfigTypes.h"

#include <vector>

namespace game {

struct RecordConfig {
    int EraseCountToUpgrade = 0;
    std::vector<Color> CarColors;
};

}  // namespace game
