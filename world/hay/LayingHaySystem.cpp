/*
 * Turns hay entities near the hero into pooled pieces and hands them over, up to the trunk size.
 * Each update reads the free room, walks the nearby cells, spawns a piece for each entity taken,
 * and queues that entity's destruction. The queue is played back only after the walk, so the
 * storages and cell spans being read stay unchanged during it.
 */
#include "world/hay/LayingHaySystem.h"

#include "engine/core/Transform.h"
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "world/hay/CollectBanComponent.h"
#include "world/hay/CoordinateSystem.h"
#include "world/hay/HayComponent.h"
#include "world/hay/IHayCollector.h"
#include "world/hay/IHayPropBlocks.h"
#include "world/hay/LayingHayTag.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace game {

void LayingHaySystem::Construct(std::shared_ptr<IHayCollector> hero, std::shared_ptr<Hay::Pool> pool,
                                std::shared_ptr<IHayPropBlocks> hayPropBlocks, std::function<int()> getTrunkSize) {
    _hero = std::move(hero);
    _pool = std::move(pool);
    _hayPropBlocks = std::move(hayPropBlocks);
    _upgradeController = std::move(getTrunkSize);
}

void LayingHaySystem::OnCreate() {
    _laying = &GetEntityQuery().WithAll<ecs::HayComponent, ecs::LayingHayTag>();
    RequireForUpdate(*_laying);
    // Built here because it needs the world; later updates clear and reuse it.
    _buffer.emplace(GetWorld());
}

void LayingHaySystem::OnUpdate() {
    // Looked up on update and retried while null, so the index system may be created after this
    // one.
    if (!_coordinates) _coordinates = GetWorld().GetSystem<CoordinateSystem>();
    if (!_hero || !_pool || !_hayPropBlocks || !_upgradeController || !_coordinates) return;
    auto& world = GetWorld();
    const int cap = _upgradeController();
    const int total = _hero->Total();
    // A full trunk takes nothing: no cell need be looked at.
    if (total >= cap) return;
    int picked = 0;
    engine::ecs::EntityCommandBuffer& buffer = *_buffer;
    buffer.Clear();
    const auto& bans = world.Storage<ecs::CollectBanComponent>();
    const auto& laying = world.Storage<ecs::LayingHayTag>();

    const glm::vec3 h = _hero->Transform().Position();
    const float radius = _hero->HayTriggerRadius();
    // Cell by cell in the index's order; in a cell, the highest slot first. Only the hay in reach
    // is sorted, and cells wholly out of reach are passed over.
    _coordinates->VisitCellsAround(h, radius, [&](std::span<const engine::ecs::Entity> cell) {
        _inReach.clear();
        for (engine::ecs::Entity e : cell) {
            if (bans.Has(e.Index) || !laying.Has(e.Index)) continue;
            const glm::vec3 p = world.GetComponent<engine::ecs::Translation>(e).Value;
            // Height is ignored, and the edge is out of reach: with radius 5, hay 3 away in x and
            // 4 in z stays.
            if (std::sqrt((h.x - p.x) * (h.x - p.x) + (h.z - p.z) * (h.z - p.z)) >= radius) continue;
            _inReach.push_back(e);
        }
        std::sort(_inReach.begin(), _inReach.end(),
                  [](engine::ecs::Entity a, engine::ecs::Entity b) { return a.Index > b.Index; });
        for (engine::ecs::Entity e : _inReach) {
            // The total read before the walk plus the own count is used, so pieces just loaded are
            // not counted twice. With total 48 and cap 50, the third piece in reach ends the
            // picking.
            if (total + picked >= cap) return false;
            const glm::vec3 p = world.GetComponent<engine::ecs::Translation>(e).Value;
            const glm::quat r = world.HasComponent<engine::ecs::Rotation>(e)
                                    ? world.GetComponent<engine::ecs::Rotation>(e).Value
                                    : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            const EGrass type = world.GetComponent<ecs::HayComponent>(e).Type;
            buffer.RemoveComponent<ecs::LayingHayTag>(e);
            buffer.DestroyEntity(e);
            Hay& hay = _pool->Spawn(p, r);
            hay.Type = type;
            _hayPropBlocks->SetPropertyBlock(hay, type);
            // The hero expects a piece that is already collected, so this comes before LoadHay, as
            // do the type and colour.
            hay.Collect();
            ++picked;
            _hero->LoadHay(hay);
        }
        return true;
    });
    buffer.Playback();
}

}  // namespace game
