#pragma once
// The grass layout stage of the island generator.

#include "world/gen/ECell.h"
#include "world/grid/Map.h"

namespace game {

struct GrassGenScheme;
struct LevelGenConfig;

class IGrassGen {
public:
    virtual ~IGrassGen() = default;
    virtual void Generate(const LevelGenConfig& levelGenConfig, const Map<ECell>& islandMap,
                          const GrassGenScheme& scheme) = 0;
    virtual void Clear() = 0;
};

}  // namespace game
