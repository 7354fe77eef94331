#pragma once
// The island digger as the generator drivers see it.

#include "world/gen/ECell.h"
#include "world/gen/IslandGenInput.h"
#include "world/grid/Map.h"

namespace game {

class IIslandGen {
public:
    virtual ~IIslandGen() = default;
    virtual const game::Map<ECell>& Map() const = 0;
    virtual void Generate(const IslandGenInput& input) = 0;
    virtual void Clear() = 0;
};

}  // namespace game
