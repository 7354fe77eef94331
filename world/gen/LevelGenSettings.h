#pragma once
// What the designers set on one island's level component: its grass record (with the seed) and
// the optional style and grass layout that replace the drawn ones. One file per island under
// assets/config/generation/levels/.

#include "core/config/EIslandGenStyle.h"
#include "core/config/LevelGenConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace game {

struct LevelGenSettings {
    LevelGenConfig Level;
    EIslandGenStyle StyleOverride = EIslandGenStyle::None;  // None: drawn
    std::string SchemeOverride;                             // empty: drawn
};

void ReadFields(engine::RecordReader& r, LevelGenSettings& s);
nlohmann::json ToJson(const LevelGenSettings& s);

}  // namespace game
