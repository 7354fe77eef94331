#pragma once
// One animal building of the farm: its price, what it consumes and produces, and which upgrades
// give its animal count and capacity.

#include "core/config/EGoods.h"
#include "core/config/EUpgrade.h"

namespace game {

struct FarmBuildingConfig {
    int Price = 0;  // soft currency
    EGoods CrudeType = EGoods::None;
    EGoods ProductType = EGoods::None;
    EUpgrade SpeedUpgradeType = EUpgrade::None;
    EUpgrade CapacityUpgradeType = EUpgrade::None;
    int AmountPerAnimalProduce = 0;
    float ProductAnimationDelay = 0;
};

}  // namespace game
