#pragma once
// The island generator's shared settings (RootConfig's Generation record): island proportions,
// the entrance cell, the brush sizes, styles and grass layouts drawn from, and the level ranges of
// the level-indexed driver. Loaded from assets/config/generation/Generation.json.

#include "core/config/EIslandGenStyle.h"
#include "core/config/GrassGenScheme.h"
#include "core/config/LevelGenConfig.h"

#include <glm/vec2.hpp>

#include <vector>

namespace game {

struct GenerationConfig {
    std::vector<LevelGenConfig> Levels;  // not read by the generator
    glm::ivec2 LevelsRange{0, 0};
    glm::ivec2 SquareRange{0, 0};
    glm::ivec2 HardnessRange{0, 0};
    float SquareMul = 0;
    glm::vec2 AspectRatio{0, 0};
    glm::ivec2 IslandEntrancePos{0, 0};
    std::vector<glm::ivec2> BrushSizes;
    std::vector<EIslandGenStyle> Styles;
    std::vector<GrassGenScheme> GrassSchemes;

    // The scheme of that name, or nullptr.
    const GrassGenScheme* FindScheme(const std::string& name) const;
};

void ReadFields(engine::RecordReader& r, GenerationConfig& c);

}  // namespace game
