#pragma once
// A developer's dump of balance tables to a CSV file: the second-star coin rewards, or one
// upgrade's price and value per level. Nothing in the game runs it; a developer does, by hand.

#include "core/config/SecondStarReward.h"
#include "core/config/UpgradeConfig.h"
#include "engine/core/Component.h"

#include <filesystem>

namespace game {

class DumpToCsv final : public engine::Component {
public:
    std::filesystem::path path;
    UpgradeConfig upgradeConfig;
    SecondStarReward secondStarReward;

    // "Value", then one coin count a line. False (with an error line) when the file can't be written.
    bool DumpSecondStarReward() const;
    // "Price, Value", then one level a line.
    bool DumpUpgrade() const;
};

}  // namespace game
