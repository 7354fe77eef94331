/*
 * Counts down the physics time of restored hay and strips its physics components once it has
 * settled. The parallel job writes the timers directly but records removals in a command buffer,
 * because changing an entity's component set would disturb the storages being walked.
 */
#include "world/hay/HayStaticSystem.h"

#include "engine/ecs/ParallelCommandBuffer.h"
#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "world/hay/HayPhysicsCommands.h"
#include "world/hay/StaticSpawnedHayComponent.h"

#include <glm/geometric.hpp>

namespace game {

void HayStaticSystem::OnCreate() {
    using namespace engine::ecs;
    _query = &GetEntityQuery()
                  .WithWrite<ecs::StaticSpawnedHayComponent, PhysicsVelocity>()
                  .WithAll<Translation>()
                  .WithChangeFilter<PhysicsVelocity, Translation>();
}

void HayStaticSystem::OnUpdate() {
    using namespace engine::ecs;
    World& world = GetWorld();
    const float dt = DeltaTime();
    // Plain pointers and dt are captured by value, so the job does not depend on this function's
    // locals.
    auto* statics = &world.Storage<ecs::StaticSpawnedHayComponent>();
    auto* velocity = &world.Storage<PhysicsVelocity>();
    auto* position = &world.Storage<Translation>();
    ParallelCommandBuffer* buffer = &world.CreateEndSimulationCommandBuffer();
    _query->ScheduleParallel([=](Entity e, int sortKey) {
        ecs::StaticSpawnedHayComponent& hay = (*statics)[e.Index];
        hay.MaxPhysicsDuration -= dt;
        // All three tests must hold: the height limit keeps a piece that is momentarily slow in
        // mid-air from freezing there.
        if (glm::length((*velocity)[e.Index].Linear) <= SPEED_EPSILON && hay.MaxPhysicsDuration <= 0.0f &&
            (*position)[e.Index].Value.y < MIN_PHYSICS_TOP_POSITION) {
            ecs::RemovePhysicsComponents<ecs::StaticSpawnedHayComponent>(*buffer, sortKey, e);
        }
    });
}

}  // namespace game
