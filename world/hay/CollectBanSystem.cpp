#include "world/hay/CollectBanSystem.h"

#include "engine/ecs/World.h"
#include "world/hay/CollectBanComponent.h"
#include "world/hay/IHayCollector.h"

namespace game {

void CollectBanSystem::OnCreate() {
    _query = &GetEntityQuery().WithWrite<ecs::CollectBanComponent>();
    RequireForUpdate(*_query);
}

void CollectBanSystem::OnUpdate() {
    if (!_hero) return;  // not injected yet: no island
    const float dt = DeltaTime();
    const bool force = _hero->ForceCollectState();
    auto& world = GetWorld();
    auto& bans = world.Storage<ecs::CollectBanComponent>();
    // Lifted at once: the visit has passed the entity, and a removal moves no other's data.
    _query->ForEach([&](engine::ecs::Entity e) {
        float& value = bans[e.Index].Value;
        if (force || value <= 0.0f)
            world.RemoveComponent<ecs::CollectBanComponent>(e);
        else
            value -= dt;
    });
}

}  // namespace game
