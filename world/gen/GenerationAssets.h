#pragma once
// Loads the designers' generation settings: the shared generator record
// (assets/config/generation/Generation.json) and one level record per island
// (assets/config/generation/levels/<island>.json). Errors name the file and the field.

#include "core/config/GenerationConfig.h"
#include "world/gen/LevelGenSettings.h"

#include "engine/serial/Assets.h"
#include "engine/serial/RecordErrors.h"

#include <filesystem>
#include <string_view>

namespace game {

class GenerationAssets {
public:
    static constexpr std::string_view kFolder = "config/generation";
    static constexpr std::string_view kName = "Generation";
    static constexpr std::string_view kLevelsFolder = "config/generation/levels";

    static bool LoadGenerationConfig(GenerationConfig& out, engine::RecordErrors& errors,
                                     engine::Assets& assets = engine::Assets::Shared());
    // Also checks that a scheme override names a scheme of `generation`.
    static bool LoadLevelGenSettings(std::string_view island, const GenerationConfig& generation, LevelGenSettings& out,
                                     engine::RecordErrors& errors, engine::Assets& assets = engine::Assets::Shared());
    static std::filesystem::path LevelGenSettingsPath(std::string_view island,
                                                      engine::Assets& assets = engine::Assets::Shared());
};

}  // namespace game
