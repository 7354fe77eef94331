#pragma once
// Lays out an island's grass: typed areas that grow inwards, row by row, from chosen sides of the
// island rectangle, then one grass block per claimed island cell. Draws no random numbers. A
// layout that fails leaves the previous grass untouched.

#include "core/config/GrassGenScheme.h"
#include "core/config/LevelGenConfig.h"
#include "world/gen/GrassBlockData.h"
#include "world/gen/IGrassGen.h"

#include "core/config/GrassTypesConfig.h"

#include <memory>
#include <vector>

namespace game {

class GrassGen : public IGrassGen {
public:
    // With a grass types record, every laid-out type must have an entry (its block template);
    // without one the types are not checked.
    explicit GrassGen(std::shared_ptr<const GrassTypesConfig> grassTypesConfig = nullptr);

    // Throws std::out_of_range for an area Type outside the level's Grass list, or a type missing
    // from the grass types record.
    void Generate(const LevelGenConfig& levelGenConfig, const Map<ECell>& islandMap,
                  const GrassGenScheme& scheme) override;
    void Clear() override;

    const Map<EGrass>& GrassMap() const { return _grassMap; }
    // The blocks in row order of the grass map.
    const std::vector<GrassBlockData>& Blocks() const { return _blocks; }
    float SquareMul() const { return _squareMul; }

private:
    void FillArea(const GrassAreaInput& area);
    void Spawn();

    std::shared_ptr<const GrassTypesConfig> _grassTypesConfig;
    LevelGenConfig _levelGenConfig;
    Map<ECell> _islandMap{RectInt{}};
    GrassGenScheme _scheme;
    Map<EGrass> _grassMap{RectInt{}};
    float _squareMul = 0;
    std::vector<GrassBlockData> _blocks;
};

}  // namespace game
