#pragma once
// The unload (sell) building: hay consumption, coin payout steps, hay press and animations.

#include <glm/vec2.hpp>

#include <vector>

namespace game {

struct UnloadBuildingConfig {
    float FarmHayProduceDuration = 0;
    int HayCountInFarmHay = 0;
    float ConveyorAnimationDuration = 0;
    float HayConveyorAnimationDuration = 0;
    std::vector<int> CoinsAmounts;
    glm::vec2 HayConsumptionRate{0};
    glm::vec2 HayConsumptionRateHeight{0};
    float JumpTweenHeight = 0;
    float JumpFromMaxHeight = 0;
    float JumpTweenDuration = 0;
    int MaxHayAnimationInSecond = 0;
    float ShowBillboardDelay = 0;
};

}  // namespace game
