#pragma once
// Booster pickups (spawn delays, life time) and the boosts they grant (duration, radii, saw
// scales, camera zoom), plus the sell boost.

#include "core/config/BoostData.h"
#include "core/config/ConfigTypes.h"

#include <glm/vec2.hpp>

#include <vector>

namespace game {

struct BoostsConfig {
    float BoosterSpawnRate = 0;  // carried; nothing reads it
    glm::vec2 StartSpawnMinMaxDelay{0};
    glm::vec2 SpawnMinMaxDelay{0};
    int SceneLifeDuration = 0;
    int BoostDuration = 0;
    int AlwaysShowAfterLevel = 0;
    std::vector<BoostData> Boosters;  // spawn order
    float BoosterActivateDelay = 0;
    int BoosterBuyPrice = 0;
    float SpawnDitanceFromForbiddenCollider = 0;
    TemplateName BoosterPrefab;
    TemplateName HudItemPrefab;
    float DefaultRadius = 0;
    float BoostRadius = 0;
    float SawScaleHorizontalMultiplier = 0;
    float SawScaleVerticalMultiplier = 0;
    float SawScaleAnimationDuration = 0;
    float SawScaleMaxDamageMultiplier = 0;
    float SawScaleMaxDamageAnimationDuration = 0;
    float CameraInDuration = 0;
    float CameraInDistanceMultiplier = 0;
    float CameraOutDuration = 0;
    float CameraOutDistanceMultiplier = 0;
    float SellBoostTime = 0;
    float SellBoostRate = 0;

    // The first booster of this type; throws "Boost data of type {0} not found in config!".
    const BoostData& GetBoostData(EBoost type) const;
};

}  // namespace game
