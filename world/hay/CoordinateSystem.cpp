#include "world/hay/CoordinateSystem.h"

#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "world/hay/GridPositionComponent.h"
#include "world/hay/LayingHaySystem.h"

#include <algorithm>
#include <cmath>

namespace game {

void CoordinateSystem::OnCreate() {
    _cellToEntities.reserve(1000);
    _query = &GetEntityQuery()
                  .WithAll<engine::ecs::Translation>()
                  .WithWrittenWhere<ecs::GridPositionComponent>()
                  .WithChangeFilter<engine::ecs::Translation>();
    // A hay that moved this frame is found in its new cell.
    UpdateBefore<LayingHaySystem>();
}

void CoordinateSystem::OnDestroy() {
    _travelSubscription.Dispose();
    _cellToEntities.clear();
}

void CoordinateSystem::Construct(engine::rx::Observable<engine::rx::Unit> onTravel) {
    _travelSubscription = onTravel.Subscribe([this] {
        _cellToEntities.clear();
        ++_generation;
    });
}

std::int32_t CoordinateSystem::GetHasFormCoordinate(int x, int z) {
    return static_cast<std::int32_t>(static_cast<float>(x) + static_cast<float>(z) * CellSize * HashFactor);
}

std::int32_t CoordinateSystem::GetHasFormCoordinate(const glm::vec3& position) {
    return GetHasFormCoordinate(CellOf(position.x), CellOf(position.z));
}

void CoordinateSystem::Unfile(ecs::GridPositionComponent& at) {
    auto cell = _cellToEntities.find(at.Hash);
    std::vector<engine::ecs::Entity>& list = cell->second;
    const auto slot = static_cast<std::size_t>(at.Slot);
    list[slot] = list.back();
    list.pop_back();
    at.Slot = -1;
    if (slot == list.size()) return;
    // The one moved into the hole learns its new place (a stale entry has no record to fix).
    const engine::ecs::Entity moved = list[slot];
    auto& grid = GetWorld().Storage<ecs::GridPositionComponent>();
    if (!GetWorld().Exists(moved) || !grid.Has(moved.Index)) return;
    ecs::GridPositionComponent& record = grid[moved.Index];
    if (record.Generation == _generation && record.Hash == at.Hash &&
        record.Slot == static_cast<std::int32_t>(list.size()))
        record.Slot = static_cast<std::int32_t>(slot);
}

void CoordinateSystem::OnUpdate() {
    auto& world = GetWorld();
    auto& positions = world.Storage<engine::ecs::Translation>();
    auto& grid = world.Storage<ecs::GridPositionComponent>();
    _query->ForEach([&](engine::ecs::Entity e) {
        ecs::GridPositionComponent& at = grid[e.Index];
        const std::int32_t hash = GetHasFormCoordinate(positions[e.Index].Value);
        bool filed = false;
        if (at.Generation == _generation && at.Slot >= 0) {
            auto cell = _cellToEntities.find(at.Hash);
            filed = cell != _cellToEntities.end() && static_cast<std::size_t>(at.Slot) < cell->second.size() &&
                    cell->second[static_cast<std::size_t>(at.Slot)] == e;
        }
        if (filed && hash == at.Hash) return false;
        if (filed) Unfile(at);
        std::vector<engine::ecs::Entity>& list = _cellToEntities[hash];
        at.Hash = hash;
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
            auto cell = _cellToEntities.find((cz + j) * static_cast<int>(CellSize * HashFactor) + (cx + i));
            if (cell == _cellToEntities.end()) continue;
            const std::size_t first = out.size();
            for (engine::ecs::Entity e : cell->second)
                if (world.Exists(e)) out.push_back(e);
            // The most recently created slot first, whatever order the moves left the list in.
            std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                      [](engine::ecs::Entity a, engine::ecs::Entity b) { return a.Index > b.Index; });
        }
}

}  // namespace game
