#pragma once
// Tuning of the hero's motion, animation and the farmer backpack layout. The developer tuning
// panel may edit it while the game runs and then raises OnChanged.

#include "core/config/ConfigTypes.h"
#include "core/config/EGoods.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <vector>

namespace game {

struct HeroConfig {
    // Raised after a tuning edit; created with the record.
    engine::rx::Subject<engine::rx::Unit> OnChanged;

    float PivotPosition = 0;
    float Acceleration = 0;
    float Deceleration = 0;
    float Friction = 0;
    float StickmanSpeed = 0;  // hundredths
    float RotationSmoothTimeSlow = 0;
    float RotationSmoothTimeFast = 0;
    float TransitionTime = 0;
    float MotionSpeedToAnimationSpeed = 0;
    int MowerBackpackCapacity = 0;
    std::map<EGoods, glm::ivec2> FarmerBackpackSize;
    std::vector<EGoods> FarmerBackpackGoodsOrder;
    // The three below duplicate FarmConfig's fields of the same names; the game reads FarmConfig.
    std::map<EGoods, glm::ivec3> FarmerGoodsVolume;
    glm::ivec3 FarmerCompactBackpackSize{0};
    glm::vec3 FarmerBackpackUnitSize{0};
};

}  // namespace game
