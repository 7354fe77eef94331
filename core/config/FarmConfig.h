/*
 * A plain record without behaviour: RootConfig creates one shared instance and the loader fills it
 * in place from Farm.json. Numbers start at zero and the maps and lists start empty, so there is
 * no usable tuning before a load. Once every file has parsed, BuildingConfigs is checked against
 * the goods table and MaxGoodsDemand against the upgrades.
 */
#pragma once
// The farm: goods and money templates and flights, building purchase, the market's buyers,
// animals, the farmer's compact backpack and the employees' work order.

#include "core/config/ConfigTypes.h"
#include "core/config/EBuilding.h"
#include "core/config/EGoods.h"
#include "core/config/FarmBuildingConfig.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <vector>

namespace game {

struct FarmConfig {
    TemplateName GoodsPrefab;
    float GoodsPrefabHeight = 0;
    float StartBuyDelay = 0;
    float BuildingBuyDuration = 0;
    float HayUnloadDelay = 0;
    TemplateName HayPrefab;  // carried; nothing reads it
    // Both CrudeType and ProductType of each entry must be keys of GoodsConfig::Goods, or loading
    // fails. EGoods::None, their default, gets no exemption.
    std::map<EBuilding, FarmBuildingConfig> BuildingConfigs;
    TemplateName MoneyPrefab;
    TemplateName BuyerFacade;
    TemplateName DemandPrefab;
    // Must not exceed the first FarmerBackpackCapacity level: if that value is 6, a maximum of 6
    // loads and 7 is rejected.
    int MaxGoodsDemand = 0;
    float SellDelay = 0;
    int MoneyInPack = 0;
    float MarketUnloadDelay = 0;
    float BuyerTimeToMaxSpeed = 0;
    float BuyerMoveAnimationSpeed = 0;
    float BuyerSpawnDelay = 0;
    float BuyerQueuePositionOffset = 0;
    int BuyerMaxQueueLength = 0;
    float BuyerEmojiRate = 0;
    std::vector<Color> BuyerColors;
    float AnimalSpeed = 0;
    float AnimalAcceleration = 0;
    glm::vec2 AnimalIdleDuration{0};
    float AnimalAnimationTransitionTime = 0;
    float MotionSpeedToAnimationSpeed = 0;
    std::map<EGoods, glm::ivec3> FarmerGoodsVolume;  // cells one item takes in the compact backpack
    glm::ivec3 FarmerCompactBackpackSize{0};
    glm::vec3 FarmerBackpackUnitSize{0};
    std::map<EGoods, float> FarmerBackpackGoodsScale;
    float SearchDemandDelay = 0;
    std::vector<EBuilding> EmployeePriority;
    glm::vec3 SpawnOffset{0};
    float BackpackTweenHeight = 0;
    float BackpackTweenDuration = 0;
    float BackpackTweenMaxSpeed = 0;
    float GoodsUnloadDelay = 0;
    EaseName BackpackTweenEase;
    float MoneyTweenHeight = 0;
    float MoneyTweenDuration = 0;
    float MoneyTweenMaxSpeed = 0;
    float MoneyUnloadDelay = 0;
    EaseName MoneyTweenEase;
    float BuyableTweenHeight = 0;
    float BuyableTweenDuration = 0;
};

}  // namespace game
