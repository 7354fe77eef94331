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

#include <cmath>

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
}

void LayingHaySystem::OnUpdate() {
    auto* coordinates = GetWorld().GetSystem<CoordinateSystem>();
    if (!_hero || !_pool || !_hayPropBlocks || !_upgradeController || !coordinates) return;
    auto& world = GetWorld();
    const int cap = _upgradeController();
    const int total = _hero->Total();
    int picked = 0;
    engine::ecs::EntityCommandBuffer buffer(world);

    const glm::vec3 h = _hero->Transform().Position();
    coordinates->GetEntitiesAroundPosition(h, _hero->HayTriggerRadius(), _around);
    for (engine::ecs::Entity e : _around) {
        if (total + picked >= cap) break;
        if (world.HasComponent<ecs::CollectBanComponent>(e) || !world.HasComponent<ecs::LayingHayTag>(e)) continue;
        const glm::vec3 p = world.GetComponent<engine::ecs::Translation>(e).Value;
        const glm::quat r = world.HasComponent<engine::ecs::Rotation>(e)
                                ? world.GetComponent<engine::ecs::Rotation>(e).Value
                                : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        const EGrass type = world.GetComponent<ecs::HayComponent>(e).Type;
        const float radius = _hero->HayTriggerRadius();
        if (std::sqrt((h.x - p.x) * (h.x - p.x) + (h.z - p.z) * (h.z - p.z)) >= radius) continue;

        buffer.RemoveComponent<ecs::LayingHayTag>(e);
        buffer.DestroyEntity(e);
        Hay& hay = _pool->Spawn(p, r);
        hay.Type = type;
        _hayPropBlocks->SetPropertyBlock(hay, type);
        hay.Collect();
        ++picked;
        _hero->LoadHay(hay);
    }
    buffer.Playback();
}

}  // namespace game
