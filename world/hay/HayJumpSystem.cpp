/*
 * Runs over hay that still has a JumpHayComponent, each entity using only its own slots in the
 * component storages. Removing components changes the world's layout, so it is recorded in a
 * command buffer rather than done inside the job. Once that removal plays, the entity no longer
 * matches the query.
 */
#include "world/hay/HayJumpSystem.h"

#include "engine/ecs/ParallelCommandBuffer.h"
#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "world/hay/HayPhysicsCommands.h"
#include "world/hay/JumpHayComponent.h"

#include <glm/geometric.hpp>

namespace game {

void HayJumpSystem::OnCreate() {
    using namespace engine::ecs;
    _query = &GetEntityQuery()
                  .WithWrite<ecs::JumpHayComponent, PhysicsVelocity, PhysicsMass>()
                  .WithAll<Translation>()
                  .WithChangeFilter<PhysicsVelocity, Translation>();
}

void HayJumpSystem::OnUpdate() {
    using namespace engine::ecs;
    World& world = GetWorld();
    const float dt = DeltaTime();
    auto* jumps = &world.Storage<ecs::JumpHayComponent>();
    auto* velocity = &world.Storage<PhysicsVelocity>();
    auto* mass = &world.Storage<PhysicsMass>();
    auto* position = &world.Storage<Translation>();
    ParallelCommandBuffer* buffer = &world.CreateEndSimulationCommandBuffer();
    _query->ScheduleParallel([=](Entity e, int sortKey) {
        ecs::JumpHayComponent& jump = (*jumps)[e.Index];
        PhysicsVelocity& v = (*velocity)[e.Index];
        if (jump.IsSpawned) {
            // An inverse mass of 0.5 halves the launch speed. IsSpawned is then cleared so that
            // later updates do not add it again.
            v.Linear += jump.Speed * (*mass)[e.Index].InverseMass;
            jump.IsSpawned = false;
        }
        jump.MaxJumpDuration -= dt;
        // Slowness alone is not rest: hay at the top of its jump can be slow too, so it must also
        // be below 0.4 and out of time. With the default collider it rests at 0.15.
        if (glm::length(v.Linear) <= SPEED_EPSILON && jump.MaxJumpDuration <= 0.0f &&
            (*position)[e.Index].Value.y < MIN_PHYSICS_TOP_POSITION) {
            ecs::RemovePhysicsComponents<ecs::JumpHayComponent>(*buffer, sortKey, e);
        }
    });
}

}  // namespace game
