#pragma once
// Takes a hay entity out of the physics simulation through a command buffer: the seven physics
// components in a fixed order (damping, velocity, mass, smoothing, interpolation buffer,
// gravity factor, collider), then the extra types given, all as one command.

#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/ParallelCommandBuffer.h"
#include "engine/ecs/PhysicsComponents.h"

namespace game::ecs {

template <typename... Also>
void RemovePhysicsComponents(engine::ecs::EntityCommandBuffer& buffer, engine::ecs::Entity e) {
    using namespace engine::ecs;
    buffer.RemoveComponents<PhysicsDamping, PhysicsVelocity, PhysicsMass, PhysicsGraphicsSmoothing,
                            PhysicsGraphicalInterpolationBuffer, PhysicsGravityFactor, PhysicsCollider, Also...>(e);
}

template <typename... Also>
void RemovePhysicsComponents(engine::ecs::ParallelCommandBuffer& buffer, int sortKey, engine::ecs::Entity e) {
    using namespace engine::ecs;
    buffer.RemoveComponents<PhysicsDamping, PhysicsVelocity, PhysicsMass, PhysicsGraphicsSmoothing,
                            PhysicsGraphicalInterpolationBuffer, PhysicsGravityFactor, PhysicsCollider, Also...>(
        sortKey, e);
}

}  // namespace game::ecs
