#pragma once
// What a rewarded ad grants: one level of an upgrade, the next upgrade cycle, the trolley,
// tripled gems or a boost. Built by the interface and the ads flow.

#include "core/config/EUpgrade.h"

#include <optional>

namespace game {

struct RewardedType {
    explicit RewardedType(EUpgrade upgradeType) : UpgradeType(upgradeType) {}

    std::optional<EUpgrade> UpgradeType;  // empty when no upgrade is granted
    bool UpgradeCycle = false;
    bool GetTrolley = false;
    bool TrippleGem = false;
    bool GetBoost = false;
};

}  // namespace game
