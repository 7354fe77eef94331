#pragma once
// The skin shop's skins and the skin used when the profile has none.

#include "core/config/ESkin.h"
#include "core/config/SkinConfig.h"

#include <map>

namespace game {

struct SkinsConfig {
    ESkin Default = ESkin::None;
    std::map<ESkin, SkinConfig> SkinConfigs;
};

}  // namespace game
