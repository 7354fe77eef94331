#pragma once
// Island progress rules: star thresholds, building unlocks by level and the third-star gem offer.

#include "core/config/EBuilding.h"

#include <map>
#include <string>

namespace game {

struct GameplayConfig {
    // Island progress (0..1) that must be exceeded for each star.
    float FirstRewardRate = 0;
    float SecondRewardRate = 0;
    float ThirdRewardRate = 0;
    std::map<EBuilding, int> UnlockBuildingByLevel;  // highest level reached a building needs
    int GemsByLevelAmount = 0;
    float GemsByLevelOfferTimeout = 0;
    int GemsByLevelMultiplier = 0;
    std::map<EBuilding, std::string> BuildingNames;
};

}  // namespace game
