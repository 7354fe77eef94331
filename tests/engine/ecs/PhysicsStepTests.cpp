/*
 * Steps entities through PhysicsStepSystem and checks where they end up and how fast they move.
 * The fixture sets the engine's global gravity, each test builds its own world with the system in
 * it, and World::Update drives the step with the given frame time.
 */
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/PhysicsStepSystem.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace engine::ecs {
namespace {

Entity MakeBody(World& world, glm::vec3 position, glm::vec3 velocity) {
    Entity e = world.CreateEntity();
    world.AddComponent<Translation>(e, {position});
    world.AddComponent<Rotation>(e);
    world.AddComponent<PhysicsVelocity>(e, {velocity, glm::vec3(0.0f)});
    world.AddComponent<PhysicsMass>(e);
    world.AddComponent<PhysicsDamping>(e, {0.1f, 0.5f});
    world.AddComponent<PhysicsGravityFactor>(e);
    world.AddComponent<PhysicsGraphicsSmoothing>(e);
    world.AddComponent<PhysicsGraphicalInterpolationBuffer>(e);
    world.AddComponent<PhysicsCollider>(e, {0.15f, 0.6f, 0.0f});
    return e;
}

class EcsPhysics : public ::testing::Test {
protected:
    // Gravity is global state, so TearDown sets it to -9.81 again to keep the -20 out of other
    // tests.
    void SetUp() override { Physics::SetGravity({0.0f, -20.0f, 0.0f}); }
    void TearDown() override { Physics::SetGravity({0.0f, -9.81f, 0.0f}); }
};

// Simulates 240 frames of 1/60, four seconds. Without damping the throw would rise 6 * 6 / (2 *
// 20) = 0.9 above its start at 0.5, to about 1.4; damping takes some of that, so the test asks for
// more than 1.0.
TEST_F(EcsPhysics, ThrownBodyLandsAndComesToRestOnTheGround) {
    World world;
    world.CreateSystem<PhysicsStepSystem>();
    Entity e = MakeBody(world, {0.0f, 0.5f, 0.0f}, {0.0f, 6.0f, -3.0f});
    float highest = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        world.Update(1.0f / 60.0f);
        highest = std::max(highest, world.GetComponent<Translation>(e).Value.y);
    }
    const auto& p = world.GetComponent<Translation>(e).Value;
    EXPECT_GT(highest, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 0.15f);  // centre well under 0.4 at rest
    EXPECT_LT(p.z, -0.5f);        // it travelled backwards
    EXPECT_LT(glm::length(world.GetComponent<PhysicsVelocity>(e).Linear), 0.05f);
}

TEST_F(EcsPhysics, UsesTheEngineGravity) {
    World world;
    world.CreateSystem<PhysicsStepSystem>();
    Entity e = MakeBody(world, {0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    // Damping would slow the fall; without it one step gives -20 * 0.5 = -10. Starting at 100
    // keeps the body clear of the ground.
    world.RemoveComponent<PhysicsDamping>(e);
    world.Update(0.5f);
    EXPECT_FLOAT_EQ(world.GetComponent<PhysicsVelocity>(e).Linear.y, -10.0f);
}

TEST_F(EcsPhysics, BodiesWithoutPhysicsComponentsStayPut) {
    World world;
    world.CreateSystem<PhysicsStepSystem>();
    Entity e = world.CreateEntity();
    world.AddComponent<Translation>(e, {glm::vec3(0.0f, 3.0f, 0.0f)});
    world.Update(0.1f);
    EXPECT_FLOAT_EQ(world.GetComponent<Translation>(e).Value.y, 3.0f);
}

}  // namespace
}  // namespace engine::ecs
