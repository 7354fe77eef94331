#pragma once
// Spatial index of the hay entities: files every entity with a GridPositionComponent under the
// 5-unit cell of its position, in a flat grid of cells that grows to cover where hay lies, so the
// pick-up looks at the cells around the hero only. Runs on the main thread; chunks whose
// positions were not written since its last run are skipped, and an entity still in its cell is
// left where it is. Moving one costs the same however full the cells are: each entity knows its
// place in its cell's list.
// Entries of destroyed entities stay until the pick-up walks their cell or the next island travel
// clears the grid; the entity's version makes them fail the existence test, even once the slot
// holds a new hay.

#include "engine/ecs/Entity.h"
#include "engine/ecs/SystemBase.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

namespace ecs {
struct GridPositionComponent;
}

class CoordinateSystem final : public engine::ecs::SystemBase {
public:
    static constexpr float CellSize = 5.0f;
    static constexpr float HashFactor = 100.0f;
    // Hay farther out than this many cells from the origin (far off any island) is filed in the
    // edge cell, which keeps the grid small whatever a position holds.
    static constexpr int MaxCell = 256;

    // Injection step: the level flow's island travel clears the grid.
    void Construct(engine::rx::Observable<engine::rx::Unit> onTravel);

    // Every live entity filed in the (2r + 1)^2 cells around the position, r = ceil(radius / 5);
    // farther ones included, the caller filters by distance.
    // Cells in the order of GetHashesInRadius; in a cell, the highest entity slot first.
    std::vector<engine::ecs::Entity> GetEntitiesAroundPosition(const glm::vec3& position, float radius) const;
    // The same into `out` (cleared first), which keeps its storage from frame to frame.
    void GetEntitiesAroundPosition(const glm::vec3& position, float radius,
                                   std::vector<engine::ecs::Entity>& out) const;
    // The cells of GetEntitiesAroundPosition in the same order, but only those with some point
    // closer than `radius` to the position on the ground plane: visit(cell) gets the cell's live
    // entries in no particular order and returns false to stop. Stale entries met are dropped.
    template <typename F>
    void VisitCellsAround(const glm::vec3& position, float radius, F&& visit);

    static std::vector<std::int32_t> GetHashesInRadius(const glm::vec3& position, float radius);
    static std::int32_t GetHasFormCoordinate(int x, int z);
    static std::int32_t GetHasFormCoordinate(const glm::vec3& position);

    // Entries in all cells, stale ones included.
    std::size_t FiledCount() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    using Cell = std::vector<engine::ecs::Entity>;
    static int CellOf(float v) { return static_cast<int>(v / CellSize); }  // toward zero
    static int GridCellOf(float v) {
        const float c = v / CellSize;
        if (!(c > -static_cast<float>(MaxCell))) return -MaxCell;  // NaN too
        if (!(c < static_cast<float>(MaxCell))) return MaxCell;
        return static_cast<int>(c);
    }
    // Whether some point of the cell lies closer than `radius` to (x, z).
    static bool CellReaches(int cx, int cz, float x, float z, float radius);
    const Cell* CellAt(int x, int z) const {
        if (x < _minX || z < _minZ || x >= _minX + _width || z >= _minZ + _depth) return nullptr;
        return &_cells[static_cast<std::size_t>((z - _minZ) * _width + (x - _minX))];
    }
    Cell* CellAt(int x, int z) { return const_cast<Cell*>(static_cast<const CoordinateSystem*>(this)->CellAt(x, z)); }
    Cell& CellFor(int x, int z);  // grows the grid to hold the cell
    void Unfile(Cell& cell, std::size_t slot, int x, int z);
    void DropStale(Cell& cell, int x, int z);

    std::vector<Cell> _cells;  // row by row in z, each row _width cells in x
    int _minX = 0, _minZ = 0, _width = 0, _depth = 0;
    std::uint32_t _generation = 1;  // bumped by every clear
    engine::ecs::EntityQuery* _query = nullptr;
    engine::rx::Disposable _travelSubscription;
};

template <typename F>
void CoordinateSystem::VisitCellsAround(const glm::vec3& position, float radius, F&& visit) {
    const int r = static_cast<int>(std::ceil(radius / CellSize));
    const int cx = CellOf(position.x), cz = CellOf(position.z);
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) {
            const int x = cx + i, z = cz + j;
            if (x < -MaxCell || x > MaxCell || z < -MaxCell || z > MaxCell) continue;
            Cell* cell = CellAt(x, z);
            if (!cell || cell->empty() || !CellReaches(x, z, position.x, position.z, radius)) continue;
            DropStale(*cell, x, z);
            if (!visit(std::span<const engine::ecs::Entity>(*cell))) return;
        }
}

}  // namespace game
