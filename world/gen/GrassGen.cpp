/*
 * Covers the island's cells with grass types and turns them into a list of blocks. Generate scales
 * the configured amounts to the island's size, fills the scheme's areas in order, then spawns
 * blocks from the finished map. An earlier area keeps its cells, so the order of areas affects the
 * result.
 */
#include "world/gen/GrassGen.h"

#include "world/grid/LocalMap.h"

#include "engine/text/EnumNames.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace game {

GrassGen::GrassGen(std::shared_ptr<const GrassTypesConfig> grassTypesConfig)
    : _grassTypesConfig(std::move(grassTypesConfig)) {}

void GrassGen::Generate(const LevelGenConfig& levelGenConfig, const Map<ECell>& islandMap,
                        const GrassGenScheme& scheme) {
    // All work happens on a separate object that replaces this one at the end, so an exception
    // keeps the previous layout.
    GrassGen work(_grassTypesConfig);
    work._levelGenConfig = levelGenConfig;
    work._islandMap = islandMap;
    work._scheme = scheme;

    long long total = 0;
    for (const auto& g : levelGenConfig.Grass) total += g.Square;
    int island = 0;
    for (glm::ivec2 p : islandMap)
        if (islandMap.Is(p, ECell::Island)) ++island;
    // No target area at all lays out nothing.
    work._squareMul = total > 0 ? static_cast<float>(island) / static_cast<float>(total) : 0.0f;
    work._grassMap = Map<EGrass>(islandMap.Rect());

    for (const auto& area : scheme.Grass) work.FillArea(area);
    work.Spawn();
    *this = std::move(work);
}

void GrassGen::Clear() {
    _blocks.clear();
    _grassMap = Map<EGrass>(RectInt{});
}

void GrassGen::FillArea(const GrassAreaInput& area) {
    const auto& grass = _levelGenConfig.Grass;
    // Type is a 1-based index into the level's grass list.
    if (area.Type < 1 || area.Type > static_cast<int>(grass.size()))
        throw std::out_of_range(
            fmt::format("Grass area Type {} is outside the level's {} grass entries.", area.Type, grass.size()));
    // The frame's origin ends on the corner where rows start; rows run away from the area's side.
    LocalMap frame(_islandMap.Rect());
    frame.Rotate_CCW90(static_cast<int>(EDirExt::Mirror(area.Dir)));
    const EGrass type = grass[static_cast<size_t>(area.Type - 1)].Color;
    const LevelGrassData* entry = _levelGenConfig.Find(type);
    // With 500 island cells and 1000 configured, the multiplier is 0.5; weight 1 of an entry of
    // 400 then aims for 200 cells.
    const float target = _squareMul * (area.Weight * static_cast<float>(entry->Square));

    int count = 0;
    const glm::ivec2 size = frame.Local_Size();
    // The target is tested only between rows, so the last row is completed: a target of 200 with
    // 30 free cells per row ends at 210.
    for (int y = 0; y < size.y && static_cast<float>(count) < target; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const glm::ivec2 w = frame.GetWorld(x, y);
            if (_islandMap.Is(w, ECell::Island) && _grassMap.Is(w, EGrass::None)) {
                _grassMap.Set(w, type);
                ++count;
            }
        }
    }
}

void GrassGen::Spawn() {
    _blocks.clear();
    for (glm::ivec2 p : _grassMap) {
        const EGrass type = _grassMap.Get(p);
        if (type == EGrass::None) continue;
        // Without a types config this check is skipped.
        if (_grassTypesConfig && !_grassTypesConfig->Types.contains(type))
            throw std::out_of_range(
                fmt::format("Grass type {} has no entry in the grass types.", engine::EnumName(type)));
        // Rows count from the island map's lowest y, not from world zero: with a minimum of -20, y
        // = -18 gives 2, the first active row.
        const int dy = p.y - _islandMap.Min().y;
        _blocks.push_back({p, type, dy > 1, dy <= 9});
    }
}

}  // namespace game
