#pragma once
// Groupings of upgrades that several readers test.

#include "core/config/EUpgrade.h"

namespace game {

class EUpgradeExt {
public:
    // SawCount, ProngsCount or RotationSpeed.
    static constexpr bool IsSaws(EUpgrade upgrade) {
        return EUpgrade::SawCount <= upgrade && upgrade <= EUpgrade::RotationSpeed;
    }
};

}  // namespace game
