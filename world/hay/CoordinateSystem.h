#pragma once
// Spatial hash of the hay entities: files every entity with a GridPositionComponent under the
// 5-unit cell of its position, so the pick-up looks at the cells around the hero only. Runs on
// the main thread; chunks whose positions were not written since its last run are skipped, and
// an entity still in its cell is left where it is. Moving one costs the same however full the
// cells are: each entity knows its place in its cell's list.
// Entries of destroyed entities stay until the next island travel clears the map; the entity's
// version makes them fail the existence test, even once the slot holds a new hay.

#include "engine/ecs/Entity.h"
#include "engine/ecs/SystemBase.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace game {

namespace ecs {
struct GridPositionComponent;
}

class CoordinateSystem final : public engine::ecs::SystemBase {
public:
    static constexpr float CellSize = 5.0f;
    static constexpr float HashFactor = 100.0f;
    using Map = std::unordered_map<std::int32_t, std::vector<engine::ecs::Entity>>;

    // Injection step: the level flow's island travel clears the map.
    void Construct(engine::rx::Observable<engine::rx::Unit> onTravel);

    // Every live entity filed in the (2r + 1)^2 cells around the position, r = ceil(radius / 5);
    // farther ones included, the caller filters by distance.
    // Cells in the order of GetHashesInRadius; in a cell, the highest entity slot first.
    std::vector<engine::ecs::Entity> GetEntitiesAroundPosition(const glm::vec3& position, float radius) const;
    // The same into `out` (cleared first), which keeps its storage from frame to frame.
    void GetEntitiesAroundPosition(const glm::vec3& position, float radius,
                                   std::vector<engine::ecs::Entity>& out) const;
    static std::vector<std::int32_t> GetHashesInRadius(const glm::vec3& position, float radius);
    static std::int32_t GetHasFormCoordinate(int x, int z);
    static std::int32_t GetHasFormCoordinate(const glm::vec3& position);

    const Map& CellToEntities() const { return _cellToEntities; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static int CellOf(float v) { return static_cast<int>(v / CellSize); }  // toward zero

    void Unfile(ecs::GridPositionComponent& at);

    Map _cellToEntities;
    std::uint32_t _generation = 1;  // bumped by every clear
    engine::ecs::EntityQuery* _query = nullptr;
    engine::rx::Disposable _travelSubscription;
};

}  // namespace game
