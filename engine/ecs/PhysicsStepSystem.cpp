#include "engine/ecs/PhysicsStepSystem.h"

#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/physics/Physics.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ecs {

void PhysicsStepSystem::OnCreate() {
    _bodies = &GetEntityQuery()
                   .WithWrite<PhysicsVelocity>()
                   // A body lying still leaves its position alone: its chunk stays unchanged for
                   // the spatial index.
                   .WithWrittenWhere<Translation, PhysicsGraphicsSmoothing>()
                   .WithAll<PhysicsMass, PhysicsCollider>();
}

void PhysicsStepSystem::OnUpdate() {
    World& world = GetWorld();
    const float dt = DeltaTime();
    if (dt <= 0.0f) return;
    const glm::vec3 gravity = Physics::Gravity();
    const float g = glm::length(gravity);
    const float ground = world.GroundHeight();
    auto* position = &world.Storage<Translation>();
    auto* rotation = &world.Storage<Rotation>();
    auto* velocity = &world.Storage<PhysicsVelocity>();
    auto* mass = &world.Storage<PhysicsMass>();
    auto* collider = &world.Storage<PhysicsCollider>();
    auto* damping = &world.Storage<PhysicsDamping>();
    auto* factor = &world.Storage<PhysicsGravityFactor>();
    auto* smoothing = &world.Storage<PhysicsGraphicsSmoothing>();
    const std::uint32_t version = world.GlobalSystemVersion();

    _bodies->ScheduleParallel([=](Entity e, int) {
        const std::uint32_t i = e.Index;
        PhysicsVelocity& v = (*velocity)[i];
        glm::vec3& p = (*position)[i].Value;
        const PhysicsCollider& c = (*collider)[i];
        const glm::vec3 start = p;
        const bool previousMoves = (*smoothing)[i].PreviousPosition != p;
        (*smoothing)[i].PreviousPosition = p;
        if ((*mass)[i].InverseMass > 0.0f) {
            const float gf = factor->Has(i) ? (*factor)[i].Value : 1.0f;
            v.Linear += gravity * gf * dt;
        }
        if (damping->Has(i)) {
            v.Linear *= 1.0f / (1.0f + dt * (*damping)[i].Linear);
            v.Angular *= 1.0f / (1.0f + dt * (*damping)[i].Angular);
        }
        const float before = p.y;
        p += v.Linear * dt;
        const float floor = ground + c.HalfHeight;
        // Only a body coming from above meets the ground; one parked far below keeps falling.
        if (p.y <= floor && before >= floor - ContactSlop) {
            p.y = floor;
            if (v.Linear.y < 0.0f) v.Linear.y = -v.Linear.y * c.Restitution;
            if (std::fabs(v.Linear.y) < RestSpeed) v.Linear.y = 0.0f;
            // Coulomb friction on the ground: the sliding speed drops by mu * g * dt, never past 0.
            glm::vec2 slide(v.Linear.x, v.Linear.z);
            const float speed = glm::length(slide);
            if (speed > 0.0f) {
                const float next = std::max(0.0f, speed - c.Friction * g * dt);
                slide *= next / speed;
                v.Linear.x = slide.x;
                v.Linear.z = slide.y;
            }
            v.Angular *= std::max(0.0f, 1.0f - c.Friction * dt * 10.0f);
        }
        if (rotation->Has(i)) {
            const float angle = glm::length(v.Angular) * dt;
            if (angle > 0.0f) {
                glm::quat& r = (*rotation)[i].Value;
                const glm::quat turned = glm::normalize(glm::angleAxis(angle, glm::normalize(v.Angular)) * r);
                // Rotation is optional for a body, so its chunk is marked by hand where one turned
                // (the chunk is this job range's alone).
                if (turned != r) rotation->MarkWritten(i / ChunkSize, version);
                r = turned;
            }
        }
        return previousMoves || p != start;
    });
}

}  // namespace engine::ecs
