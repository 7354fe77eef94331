#include "world/hay/CoordinateSystem.h"

#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "world/hay/GridPositionComponent.h"
#include "world/hay/LayingHaySystem.h"

#include <cmath>

namespace game {

void CoordinateSystem::OnCreate() {
    _cellToEntities.reserve(1000);
    _query = &GetEntityQuery()
                  .WithAll<engine::ecs::Translation>()
                  .WithWrite<ecs::GridPositionComponent>()
                  .WithChangeFilter<engine::ecs::Translation>();
    // A hay that moved this frame is found in its new cell.
    UpdateBefore<LayingHaySystem>();
}

void CoordinateSystem::OnDestroy() {
    _travelSubscription.Dispose();
    _cellToEntities.clear();
}

void CoordinateSystem::Construct(engine::rx::Observable<engine::rx::Unit> onTravel) {
    _travelSubscription = onTravel.Subscribe([this] { _cellToEntities.clear(); });
}

std::int32_t CoordinateSystem::GetHasFormCoordinate(int x, int z) {
    return static_cast<std::int32_t>(static_cast<float>(x) + static_cast<float>(z) * CellSize * HashFactor);
}

std::int32_t CoordinateSystem::GetHasFormCoordinate(const glm::vec3& position) {
    return GetHasFormCoordinate(CellOf(position.x), CellOf(position.z));
}

void CoordinateSystem::OnUpdate() {
    auto& world = GetWorld();
    auto& positions = world.Storage<engine::ecs::Translation>();
    auto& grid = world.Storage<ecs::GridPositionComponent>();
    _query->ForEach([&](engine::ecs::Entity e) {
        std::int32_t& hash = grid[e.Index].Hash;
        auto [first, last] = _cellToEntities.equal_range(hash);
        for (auto it = first; it != last;) it = it->second == e ? _cellToEntities.erase(it) : std::next(it);
        hash = GetHasFormCoordinate(positions[e.Index].Value);
        _cellToEntities.emplace(hash, e);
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
    const auto& world = GetWorld();
    for (std::int32_t key : GetHashesInRadius(position, radius)) {
        auto [first, last] = _cellToEntities.equal_range(key);
        for (auto it = first; it != last; ++it)
            if (world.Exists(it->second)) out.push_back(it->second);
    }
    return out;
}

}  // namespace game
