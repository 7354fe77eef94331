/*
 * Keeps two views of where hay lies in step: the entity lists in the cells, and the record on each
 * entity naming its cell and slot. OnUpdate checks one against the other, takes a moved entity out
 * with Unfile and appends it to the list from CellFor, which enlarges the grid when needed. An
 * island travel empties the cells and raises the generation, so older records stop counting as
 * filed.
 */
#include "world/hay/CoordinateSystem.h"

#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "world/hay/GridPositionComponent.h"
#include "world/hay/LayingHaySystem.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Cells added on each side when the grid grows, so hay spreading over an island grows it a few
// times only.
constexpr int GrowthMargin = 8;

// The span of positions that truncate to cell c: cell 0 covers (-5, 5), the others 5 units.
void CellSpan(int c, float& low, float& high) {
    // Truncation toward zero mirrors the cells around cell 0: cell 2 spans 10 to 15, while cell -2
    // spans -15 to -10.
    const float size = CoordinateSystem::CellSize;
    low = c > 0 ? static_cast<float>(c) * size : static_cast<float>(c - 1) * size;
    high = c < 0 ? static_cast<float>(c) * size : static_cast<float>(c + 1) * size;
}
}  // namespace

void CoordinateSystem::OnCreate() {
    _query = &GetEntityQuery()
                  .WithAll<engine::ecs::Translation>()
                  .WithWrittenWhere<ecs::GridPositionComponent>()
                  .WithChangeFilter<engine::ecs::Translation>();
    // A hay that moved this frame is found in its new cell.
    UpdateBefore<LayingHaySystem>();
}

void CoordinateSystem::OnDestroy() {
    _travelSubscription.Dispose();
    _cells.clear();
}

void CoordinateSystem::Construct(engine::rx::Observable<engine::rx::Unit> onTravel) {
    _travelSubscription = onTravel.Subscribe([this] {
        _cells.clear();
        // With zero extents CellAt returns null for every cell, so nothing indexes the emptied
        // vector before CellFor builds a new grid.
        _width = _depth = 0;
        ++_generation;
    });
}

std::int32_t CoordinateSystem::GetHasFormCoordinate(int x, int z) {
    // Neighbouring cells in z are 500 apart, so cell (3, 2) gives 3 + 2 * 500 = 1003. Keys stay
    // distinct only while the x cells in use span at most 500.
    return static_cast<std::int32_t>(static_cast<float>(x) + static_cast<float>(z) * CellSize * HashFactor);
}

std::int32_t CoordinateSystem::GetHasFormCoordinate(const glm::vec3& position) {
    return GetHasFormCoordinate(CellOf(position.x), CellOf(position.z));
}

std::size_t CoordinateSystem::FiledCount() const {
    std::size_t n = 0;
    for (const Cell& cell : _cells) n += cell.size();
    return n;
}

bool CoordinateSystem::CellReaches(int cx, int cz, float x, float z, float radius) {
    // The edge cells hold everything beyond them.
    if (cx <= -MaxCell || cx >= MaxCell || cz <= -MaxCell || cz >= MaxCell) return true;
    float lowX, highX, lowZ, highZ;
    CellSpan(cx, lowX, highX);
    CellSpan(cz, lowZ, highZ);
    // Distance to the nearest edge on each axis, 0 inside the span. For cell 1, x = 3 and radius
    // 2, dx is 5 - 3 = 2; with dz 0 only the slack lets the cell through.
    const float dx = std::max({lowX - x, 0.0f, x - highX});
    const float dz = std::max({lowZ - z, 0.0f, z - highZ});
    // A little slack: a position a rounding step past a cell's edge is still filed in it.
    const float slack = 0.01f;
    return dx * dx + dz * dz < (radius + slack) * (radius + slack);
}

CoordinateSystem::Cell& CoordinateSystem::CellFor(int x, int z) {
    if (Cell* cell = CellAt(x, z)) return *cell;
    // On an empty grid x = 10 gives columns 2 to 18. Otherwise this range is joined with the old
    // one, so no filed cell is left out.
    int minX = x - GrowthMargin, maxX = x + GrowthMargin, minZ = z - GrowthMargin, maxZ = z + GrowthMargin;
    if (_width > 0) {
        minX = std::min(minX, _minX);
        minZ = std::min(minZ, _minZ);
        maxX = std::max(maxX, _minX + _width - 1);
        maxZ = std::max(maxZ, _minZ + _depth - 1);
    }
    // OnUpdate passes cells from GridCellOf, already within MaxCell, so clamping cannot cut off
    // the requested cell and the final CellAt finds it.
    minX = std::max(minX, -MaxCell);
    minZ = std::max(minZ, -MaxCell);
    maxX = std::min(maxX, MaxCell);
    maxZ = std::min(maxZ, MaxCell);
    std::vector<Cell> grown(static_cast<std::size_t>((maxX - minX + 1) * (maxZ - minZ + 1)));
    const int width = maxX - minX + 1;
    // Whole lists move to new offsets; records hold absolute cell coordinates and slots, so none
    // needs changing.
    for (int cz = 0; cz < _depth; ++cz)
        for (int cx = 0; cx < _width; ++cx)
            grown[static_cast<std::size_t>((cz + _minZ - minZ) * width + (cx + _minX - minX))] =
                std::move(_cells[static_cast<std::size_t>(cz * _width + cx)]);
    _cells = std::move(grown);
    _minX = minX;
    _minZ = minZ;
    _width = width;
    _depth = maxZ - minZ + 1;
    return *CellAt(x, z);
}

void CoordinateSystem::Unfile(Cell& list, std::size_t slot, int x, int z) {
    list[slot] = list.back();
    list.pop_back();
    if (slot == list.size()) return;
    // The one moved into the hole learns its new place (a stale entry has no record to fix).
    const engine::ecs::Entity moved = list[slot];
    auto& grid = GetWorld().Storage<ecs::GridPositionComponent>();
    if (!GetWorld().Exists(moved) || !grid.Has(moved.Index)) return;
    // After the pop, list.size() equals the moved entry's former slot: removing slot 1 of 4 moves
    // slot 3, and the size is then 3. A record that does not match describes another filing and is
    // left alone.
    ecs::GridPositionComponent& record = grid[moved.Index];
    if (record.Generation == _generation && record.CellX == x && record.CellZ == z &&
        record.Slot == static_cast<std::int32_t>(list.size()))
        record.Slot = static_cast<std::int32_t>(slot);
}

void CoordinateSystem::DropStale(Cell& cell, int x, int z) {
    const auto& world = GetWorld();
    // Going backwards, the entry Unfile moves into slot i comes from a higher slot that has
    // already been checked.
    for (std::size_t i = cell.size(); i-- > 0;)
        if (!world.Exists(cell[i])) Unfile(cell, i, x, z);
}

void CoordinateSystem::OnUpdate() {
    auto& world = GetWorld();
    auto& positions = world.Storage<engine::ecs::Translation>();
    auto& grid = world.Storage<ecs::GridPositionComponent>();
    _query->ForEach([&](engine::ecs::Entity e) {
        ecs::GridPositionComponent& at = grid[e.Index];
        const glm::vec3& p = positions[e.Index].Value;
        const int x = GridCellOf(p.x), z = GridCellOf(p.z);
        Cell* filedIn = nullptr;
        // A record counts only if the slot it names really holds this entity; otherwise the entity
        // is filed as new and nothing is unfiled.
        if (at.Generation == _generation && at.Slot >= 0) {
            Cell* cell = CellAt(at.CellX, at.CellZ);
            if (cell && static_cast<std::size_t>(at.Slot) < cell->size() &&
                (*cell)[static_cast<std::size_t>(at.Slot)] == e)
                filedIn = cell;
        }
        if (filedIn && x == at.CellX && z == at.CellZ) return false;
        // Must come before CellFor: growth replaces _cells, which would leave filedIn dangling.
        if (filedIn) Unfile(*filedIn, static_cast<std::size_t>(at.Slot), at.CellX, at.CellZ);
        Cell& list = CellFor(x, z);
        at.CellX = x;
        at.CellZ = z;
        at.Slot = static_cast<std::int32_t>(list.size());
        at.Generation = _generation;
        list.push_back(e);
        return true;
    });
}

std::vector<std::int32_t> CoordinateSystem::GetHashesInRadius(const glm::vec3& position, float radius) {
    const int r = static_cast<int>(std::ceil(radius / CellSize));
    const int cx = CellOf(position.x), cz = CellOf(position.z);
    std::vector<std::int32_t> keys;
    keys.reserve(static_cast<std::size_t>((2 * r + 1) * (2 * r + 1)));
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) keys.push_back((cz + j) * static_cast<int>(CellSize * HashFactor) + (cx + i));
    return keys;
}

std::vector<engine::ecs::Entity> CoordinateSystem::GetEntitiesAroundPosition(const glm::vec3& position,
                                                                             float radius) const {
    std::vector<engine::ecs::Entity> out;
    GetEntitiesAroundPosition(position, radius, out);
    return out;
}

void CoordinateSystem::GetEntitiesAroundPosition(const glm::vec3& position, float radius,
                                                 std::vector<engine::ecs::Entity>& out) const {
    out.clear();
    const auto& world = GetWorld();
    const int r = static_cast<int>(std::ceil(radius / CellSize));
    const int cx = CellOf(position.x), cz = CellOf(position.z);
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) {
            const Cell* cell = CellAt(cx + i, cz + j);
            if (!cell) continue;
            // Marks where this cell's entries begin, so the sort stays within the cell and the
            // order of cells is kept.
            const std::size_t first = out.size();
            for (engine::ecs::Entity e : *cell)
                if (world.Exists(e)) out.push_back(e);
            // The most recently created slot first, whatever order the moves left the list in.
            std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                      [](engine::ecs::Entity a, engine::ecs::Entity b) { return a.Index > b.Index; });
        }
}

}  // namespace game
