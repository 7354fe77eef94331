#pragma once
// The island digger: carves an island out of open water by a random walk of a brush, optionally
// mirrored, then lays out one island cell per dug brush with its visible side walls. The first
// stage of the island generator. A generation that fails leaves the previous island untouched.

#include "world/gen/IIslandGen.h"
#include "world/gen/IslandCellData.h"
#include "world/gen/IslandGenStyle.h"

#include "engine/core/Random.h"

#include <memory>
#include <vector>

namespace game {

class IslandGen : public IIslandGen {
public:
    explicit IslandGen(engine::Random& random = engine::Random::Shared());

    // One cell per world cell over the constraints; Island where dug.
    const game::Map<ECell>& Map() const override { return _map; }
    // Throws GenerationError (bad style input, "IslandGen: Can't find valid dir.", unreachable
    // area) or std::out_of_range (style None); nothing changes then.
    void Generate(const IslandGenInput& input) override;
    void Clear() override;

    // The placed island cells in mini-map row order, and what built them.
    const std::vector<IslandCellData>& Cells() const { return _cells; }
    const game::Map<ECell>& MiniMap() const { return _miniMap; }
    const IslandGenStyle* Style() const { return _style.get(); }
    const IslandGenInput& Input() const { return _input; }
    long long DugSquare() const { return _square; }

    // Upper bound on digger steps per brush position before it gives up.
    static constexpr int kStepsPerBrushPosition = 2000;

private:
    void Dig();
    void DigAt(glm::ivec2 pos, glm::ivec2 miniPos);
    bool CanDig() const;
    bool CanGo(EDir dir) const;
    EDir SelectDirToGo();
    void SpawnIslandCells();
    // Positions the brush can take inside the digger area, and the area they dig in all.
    void CountReachable(int& positions, long long& area) const;

    engine::Random* _random;
    std::vector<EDir> _dirs;
    IslandGenInput _input;
    std::shared_ptr<IslandGenStyle> _style;
    RectInt _brush;
    glm::ivec2 _brushMinimapPos{0, 0};
    long long _square = 0;
    game::Map<ECell> _miniMap{RectInt{}};
    game::Map<ECell> _map{RectInt{}};
    std::vector<IslandCellData> _cells;
};

}  // namespace game
