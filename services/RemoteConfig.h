#pragma once
// The game's remote-configuration record: one instance for the run, each field with its remote
// key and the default it holds until the remote values arrive.

#include "core/config/EBoostMode.h"
#include "core/config/EFirstInter.h"

namespace game {

struct RemoteConfig {
    float UpgradePriceMultiplier = 1.0f;                   // "upgPriceMpl"
    float GrassHardnessMultiplier = 1.0f;                  // "grassHrdMpl"
    float FirstLevelYellowGrassHardnessMultiplier = 1.0f;  // "flygHrdMpl"
    bool IsMagnetEnabled = true;                           // "isMagnet"
    EBoostMode BoosteSystemMode = EBoostMode::Disabled;    // "BoosteSystemMode"
    float UnloadRewardMultiplier = 1.0f;                   // "unlRewMpl"
    float FarmProductionTime = 60.0f;                      // "farmProdTime", seconds
    EFirstInter FirstInterType = EFirstInter::None;        // "fstInterType"
};

}  // namespace game
