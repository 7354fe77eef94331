#pragma once
// A grass manager over a cell map a test fills: the area, its texel size and no materials.

#include "world/grass/IGrassManager.h"
#include "world/grid/Map.h"

#include <memory>
#include <vector>

namespace game::testing {

class FakeGrassManager final : public IGrassManager {
public:
    FakeGrassManager(RectInt area, int density) : cells(area), _area(area), _density(density) {}
    const RectInt& GrassArea_w() const override { return _area; }
    glm::ivec2 GrassArea_texels() const override { return cells.CellsRect().size * _density; }
    const std::vector<std::shared_ptr<GrassMaterial>>& Materials() const override { return _materials; }
    const Map<EGrass>& GrassCells() const override { return cells; }

    Map<EGrass> cells;

private:
    RectInt _area;
    int _density;
    std::vector<std::shared_ptr<GrassMaterial>> _materials;
};

}  // namespace game::testing
