/*
 * Builds one query from a list of functions that each add component types to it, then destroys the
 * entities it matches in the world given at construction.
 */
#include "world/hay/EntitiesDestroyer.h"

#include "engine/di/Resolver.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/World.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayPrefabComponent.h"

namespace game {

EntitiesDestroyer::EntitiesDestroyer(engine::di::Resolver& resolver)
    : EntitiesDestroyer(resolver.Resolve<engine::ecs::World>()) {}

EntitiesDestroyer::EntitiesDestroyer(std::shared_ptr<engine::ecs::World> world) : _world(std::move(world)) {
    _excludeComponents.push_back([](engine::ecs::EntityQuery& q) { q.WithAny<ecs::HayPrefabComponent>(); });
}

void EntitiesDestroyer::DestroyAllHays() {
    DestroyAnyEntities({[](engine::ecs::EntityQuery& q) { q.WithAny<ecs::HayComponent>(); }});
}

void EntitiesDestroyer::DestroyAnyEntities(const TypeList& types) {
    engine::ecs::EntityQuery query(*_world);
    for (const auto& add : types) add(query);
    // Jobs may still be using entity data, so they finish first; the matches are gathered before
    // the loop, so destroying them does not disturb the search.
    _world->CompleteAllJobs();
    for (engine::ecs::Entity e : query.ToEntityArray()) _world->DestroyEntity(e);
}

}  // namespace game
