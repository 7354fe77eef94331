/*
 * Maps the settings to and from JSON under the same three keys; Level is always written, while an
 * override left at its default is omitted, so the output names only overrides in force.
 */
#include "world/gen/LevelGenSettings.h"

#include "engine/serial/RecordReader.h"
#include "engine/text/EnumNames.h"

#include <nlohmann/json.hpp>

namespace game {

void ReadFields(engine::RecordReader& r, LevelGenSettings& s) {
    r.Field("Level", s.Level);
    r.Optional("StyleOverride", s.StyleOverride);
    r.Optional("SchemeOverride", s.SchemeOverride);
}

nlohmann::json ToJson(const LevelGenSettings& s) {
    nlohmann::json j = {{"Level", ToJson(s.Level)}};
    if (s.StyleOverride != EIslandGenStyle::None) j["StyleOverride"] = engine::EnumName(s.StyleOverride);
    if (!s.SchemeOverride.empty()) j["SchemeOverride"] = s.SchemeOverride;
    return j;
}

}  // namespace game
