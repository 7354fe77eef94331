#pragma once
// Price and value table of one upgrade, with its cycle length and currency.

#include "core/config/UpgradeData.h"

#include <vector>

namespace game {

struct UpgradeConfig {
    int LevelsInCycle = 0;  // 0: the upgrade has no cycles
    int NextStageVisualOffset = 0;
    bool IsHardCcyPrice = false;
    std::vector<UpgradeData> Levels;  // entry i is level i; entry 0 is the start level
    int TotalPrice = 0;               // carried; nothing reads it
};

}  // namespace game
