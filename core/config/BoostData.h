#pragma once
// One booster as the HUD and the booster screen show it.

#include "core/config/ConfigTypes.h"
#include "core/config/EBoost.h"

#include <string>

namespace game {

struct BoostData {
    EBoost Type = EBoost::None;
    std::string Name;
    SpriteName Icon;
    SpriteName AdsIcon;
    SpriteName InteractIcon;
};

}  // namespace game
