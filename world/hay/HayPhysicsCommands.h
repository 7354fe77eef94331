#pragma once
// Takes a hay entity out of the physics simulation through a command buffer: the seven physics
// components in a fixed order (damping, velocity, mass, smoothing, interpolation buffer,
// gravity factor, collider).

#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/ParallelCommandBuffer.h"
#include "engine/ecs/PhysicsComponents.h"

namespace game::ecs {

template <typename Buffer>
void RemovePhysicsComponentsIn(Buffer& record) {
    using namespace engine::ecs;
    record.template operator()<PhysicsDamping>();
    record.template operator()<PhysicsVelocity>();
    record.template operator()<PhysicsMass>();
    record.template operator()<PhysicsGraphicsSmoothing>();
    record.template operator()<PhysicsGraphicalInterpolationBuffer>();
    record.template operator()<PhysicsGravityFactor>();
    record.template operator()<PhysicsCollider>();
}

inline void RemovePhysicsComponents(engine::ecs::EntityCommandBuffer& buffer, engine::ecs::Entity e) {
    auto record = [&]<typename T>() { buffer.RemoveComponent<T>(e); };
    RemovePhysicsComponentsIn(record);
}

inline void RemovePhysicsComponents(engine::ecs::ParallelCommandBuffer& buffer, int sortKey, engine::ecs::Entity e) {
    auto record = [&]<typename T>() { buffer.RemoveComponent<T>(sortKey, e); };
    RemovePhysicsComponentsIn(record);
}

}  // namespace game::ecs
