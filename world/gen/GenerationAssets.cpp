/*
 * Reads generation records through the asset store and reports failures by returning false with
 * entries in the error list. Level settings need the generator record loaded first, because their
 * scheme override is checked against it.
 */
#include "world/gen/GenerationAssets.h"

#include "engine/serial/RecordReader.h"

#include <fmt/format.h>

namespace game {

bool GenerationAssets::LoadGenerationConfig(GenerationConfig& out, engine::RecordErrors& errors,
                                            engine::Assets& assets) {
    return assets.LoadRecord(kFolder, kName, out, errors);
}

bool GenerationAssets::LoadLevelGenSettings(std::string_view island, const GenerationConfig& generation,
                                            LevelGenSettings& out, engine::RecordErrors& errors,
                                            engine::Assets& assets) {
    // Loads into a local, so out keeps its old value if reading or the check fails.
    LevelGenSettings settings;
    if (!assets.LoadRecord(kLevelsFolder, island, settings, errors)) return false;
    // An empty override is valid and skips the lookup.
    if (!settings.SchemeOverride.empty() && !generation.FindScheme(settings.SchemeOverride)) {
        errors.Add(fmt::format("assets/{}/{}.json", kLevelsFolder, island), "SchemeOverride",
                   fmt::format("'{}' is not a scheme of {}.json", settings.SchemeOverride, kName));
        return false;
    }
    out = std::move(settings);
    return true;
}

std::filesystem::path GenerationAssets::LevelGenSettingsPath(std::string_view island, engine::Assets& assets) {
    return assets.PathOf(kLevelsFolder, island);
}

}  // namespace game
