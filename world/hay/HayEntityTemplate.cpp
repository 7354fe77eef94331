/*
 * Sets up two entities: the template, which carries what a copy starts with, and a separate holder
 * pointing at it, through which HayEcsSpawner finds it. It has to run before that spawner's
 * Initialize, which looks for the holder once.
 */
#include "world/hay/HayEntityTemplate.h"

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayPrefabComponent.h"

namespace game {

engine::ecs::Entity HayEntityTemplate::Create(engine::ecs::World& world, const HayEntityTemplateSettings& settings) {
    using namespace engine::ecs;
    Entity hay = world.CreateEntity();
    world.AddComponent<Prefab>(hay);
    world.AddComponent<Translation>(hay);
    world.AddComponent<Rotation>(hay);
    world.AddComponent<RenderMesh>(hay, {settings.Mesh, settings.Material});
    world.AddComponent<PhysicsCollider>(hay, settings.Collider);
    world.AddComponent<PhysicsVelocity>(hay);
    world.AddComponent<PhysicsMass>(hay, {settings.InverseMass});
    world.AddComponent<PhysicsDamping>(hay, settings.Damping);
    world.AddComponent<PhysicsGravityFactor>(hay);
    world.AddComponent<PhysicsGraphicsSmoothing>(hay);
    world.AddComponent<PhysicsGraphicalInterpolationBuffer>(hay);
    // The type stays None here; the spawner writes the real one into each copy.
    world.AddComponent<ecs::HayComponent>(hay);

    // Left without the Prefab tag, since the spawner's query must find this one.
    Entity holder = world.CreateEntity();
    world.AddComponent<ecs::HayPrefabComponent>(holder, {hay});
    return hay;
}

}  // namespace game
