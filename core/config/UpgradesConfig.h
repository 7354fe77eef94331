#pragma once
// Every upgrade's table, plus the saw and trimmer looks that follow the upgrade levels.

#include "core/config/ConfigTypes.h"
#include "core/config/EUpgrade.h"
#include "core/config/UpgradeConfig.h"

#include <map>
#include <vector>

namespace game {

struct UpgradesConfig {
    // Rotation ranges in turns per second.
    float SawRotationSpeedMin_hz = 0;
    float SawRotationSpeedMax_hz = 0;
    float TrimmerRotationSpeedMin_hz = 0;
    float TrimmerRotationSpeedMax_hz = 0;
    std::vector<MeshName> Blades;  // by view index
    std::vector<MeshName> TrimmerBlades;
    std::vector<Color> SawCycleColors;  // per upgrade cycle
    std::map<EUpgrade, UpgradeConfig> Upgrades;
};

}  // namespace game
