#pragma once
// A generated island as stored under assets/islands/<name>.json: its grass record with the seed,
// its island cells and its grass blocks, plus what generated them. The island generator command
// writes these files on purpose only; island scene builders load them, so an island stays the
// same from build to build (saved cut masks depend on that). The ground colour texture is not
// stored: GroundTexGen rebuilds it from the grass blocks and the grass types.

#include "core/config/EIslandGenStyle.h"
#include "core/config/LevelGenConfig.h"
#include "world/gen/ECell.h"
#include "world/gen/GrassBlockData.h"
#include "world/gen/IslandCellData.h"
#include "world/grid/Map.h"
#include "world/grid/RectInt.h"

#include "engine/serial/Assets.h"
#include "engine/serial/RecordErrors.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelGen;

struct IslandData {
    static constexpr int kFormat = 1;
    // The assets folder of the island files.
    static constexpr std::string_view kFolder = "islands";

    std::string Name;
    LevelGenConfig Level;
    RectInt IslandRect;  // the island map's rectangle (the digger's constraints)
    glm::ivec2 DiggerSize{1, 1};
    glm::ivec2 DiggerStartPos{0, 0};
    EIslandGenStyle Style = EIslandGenStyle::None;
    std::string Scheme;
    std::vector<IslandCellData> IslandCells;
    std::vector<GrassBlockData> GrassBlocks;

    // Island where an island cell stands, None elsewhere, over IslandRect.
    Map<ECell> BuildIslandMap() const;
    // The island name of an island number (1-based): "Island3".
    static std::string NameOf(int islandNumber);
};

// Everything the last generation of `gen` produced, named `name`.
IslandData MakeIslandData(std::string name, const LevelGen& gen);

// The file text: one top-level field per line and one cell or block per line, so regenerated
// islands diff readably.
std::string IslandDataText(const IslandData& data);
bool SaveIslandData(const std::filesystem::path& file, const IslandData& data, std::string& error);

// Reads the island file of that name (or island number); false with every problem in `errors`,
// each naming the file and the field. `out` is untouched then.
bool LoadIslandData(std::string_view name, IslandData& out, engine::RecordErrors& errors,
                    engine::Assets& assets = engine::Assets::Shared());
bool LoadIslandData(int islandNumber, IslandData& out, engine::RecordErrors& errors,
                    engine::Assets& assets = engine::Assets::Shared());

}  // namespace game
