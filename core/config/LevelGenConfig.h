#pragma once
// An island's grass record: its grass types with their tuning, and the seed of the island's last
// generation. Written by the generator, read-only in play (grass map, hero, unload building,
// trolley). Colours are distinct; readers take the first entry of a type.

#include "core/config/LevelGrassData.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

namespace game {

struct LevelGenConfig {
    int32_t Seed = 0;
    std::vector<LevelGrassData> Grass;

    // The first entry of the type, or nullptr.
    const LevelGrassData* Find(EGrass color) const;
    bool operator==(const LevelGenConfig&) const = default;
};

void ReadFields(engine::RecordReader& r, LevelGenConfig& c);
nlohmann::json ToJson(const LevelGenConfig& c);

}  // namespace game
