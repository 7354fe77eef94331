/*
 * Runs a physics world inside a test app and checks how bodies, triggers, raycasts and the layer
 * matrix behave. The fixture shares one pump, world and scene: a test builds objects in the scene,
 * advances fixed steps, then reads transforms, velocities or recorded events. Gravity is set
 * through static Physics calls and so outlives a test, which is why the tests that zero it set
 * -9.81 again before their last checks. The CollisionMatrix tests at the end need no world and
 * work on matrix values directly.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

class PhysicsWorldTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    // Members are built in declaration order and destroyed in reverse: the world and the scene
    // reference both come from the pump, so the pump must stay first.
    PhysicsWorld world{pump.App()};
    Scene& scene = pump.TestScene();

    // The top face lies at y = 0: the centre is at -0.5 and half of the height 1 is 0.5. Without a
    // Rigidbody the box stays put.
    GameObject& Ground() {
        GameObject& g = scene.CreateGameObject("Ground");
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>(glm::vec3(100, 1, 100));
        return g;
    }
    // The Rigidbody is what lets gravity, forces and velocity move the ball; with only the
    // collider it would be static like the ground.
    GameObject& Ball(const glm::vec3& at, float radius = 0.5f) {
        GameObject& b = scene.CreateGameObject("Ball");
        b.GetTransform().SetPosition(at);
        b.AddComponent<SphereCollider>(radius);
        b.AddComponent<Rigidbody>();
        return b;
    }
    // Fixed steps of 0.02 s: one per frame.
    void Steps(int n) { pump.Pump(n, 0.02); }
};

TEST_F(PhysicsWorldTest, GravityPullsABodyDownUntilItRestsOnTheGround) {
    Ground();
    GameObject& ball = Ball({0, 3, 0});
    Steps(1);
    EXPECT_LT(ball.GetTransform().Position().y, 3.0f);
    // 200 steps are 4 s. Falling the 2.5 units to contact takes about 0.71 s (the root of 2 * 2.5
    // / 9.81), so the rest is time to settle.
    Steps(200);
    // At rest the centre is one radius, 0.5, above the ground's face at 0; the tolerance allows
    // for contact slack.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, GravitySettingApplies) {
    Physics::SetGravity({0, 0, 0});
    GameObject& ball = Ball({0, 3, 0});
    Steps(20);
    // Restored before the check so the next test starts with normal gravity; no step runs in
    // between, so the ball's position is unaffected.
    Physics::SetGravity({0, -9.81f, 0});
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 3.0f);
}

TEST_F(PhysicsWorldTest, AccelerationIsMassIndependent) {
    Physics::SetGravity({0, 0, 0});
    GameObject& light = Ball({0, 0, 0});
    // Ten units apart, so the two balls of radius 0.5 never touch and change each other's speed.
    GameObject& heavy = Ball({10, 0, 0});
    heavy.GetComponent<Rigidbody>()->SetMass(50);
    // The push is repeated before each step: 1 unit/s² * 0.02 s * 10 steps gives the expected
    // speed of 0.2. Under a mass-dependent mode the body of mass 50 would end up slower than that.
    for (int i = 0; i < 10; ++i) {
        light.GetComponent<Rigidbody>()->AddForce({1, 0, 0}, ForceMode::Acceleration);
        heavy.GetComponent<Rigidbody>()->AddForce({1, 0, 0}, ForceMode::Acceleration);
        Steps(1);
    }
    Physics::SetGravity({0, -9.81f, 0});
    EXPECT_NEAR(light.GetComponent<Rigidbody>()->Velocity().x, 0.2f, 1e-3f);
    EXPECT_NEAR(heavy.GetComponent<Rigidbody>()->Velocity().x, 0.2f, 1e-3f);
}

TEST_F(PhysicsWorldTest, StaticBoxesStopAMovingBody) {
    Physics::SetGravity({0, 0, 0});
    GameObject& wall = scene.CreateGameObject("Wall");
    wall.GetTransform().SetPosition({3, 0, 0});
    wall.AddComponent<BoxCollider>(glm::vec3(1, 4, 4));
    GameObject& ball = Ball({0, 0, 0});
    ball.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    // 100 steps are 2 s, in which an unhindered ball at speed 5 would reach x = 10, far beyond the
    // wall.
    Steps(100);
    Physics::SetGravity({0, -9.81f, 0});
    EXPECT_LT(ball.GetTransform().Position().x, 2.05f);  // the wall face is at 2.5, the radius 0.5
}

TEST_F(PhysicsWorldTest, TriggerReportsEnterStayExitToBothSides) {
    Physics::SetGravity({0, 0, 0});
    GameObject& zone = scene.CreateGameObject("Zone");
    auto& trigger = zone.AddComponent<SphereCollider>(1.0f);
    trigger.SetIsTrigger(true);
    // Contact begins at a centre distance of 1.0 + 0.25 = 1.25, so x = 5 is well outside the zone
    // and x = 0 well inside.
    GameObject& ball = Ball({5, 0, 0}, 0.25f);
    auto& ballCollider = *ball.GetComponent<SphereCollider>();
    std::vector<std::string> events;
    auto d1 = trigger.OnTriggerEnter.Subscribe([&](Collider*) { events.push_back("enter"); });
    auto d2 = trigger.OnTriggerStay.Subscribe([&](Collider*) { events.push_back("stay"); });
    auto d3 = trigger.OnTriggerExit.Subscribe([&](Collider*) { events.push_back("exit"); });
    int otherSide = 0;
    // The comparison adds 1 only when the ball is told of this very trigger, so a report naming
    // another collider would leave the count at 0.
    auto d4 = ballCollider.OnTriggerEnter.Subscribe([&](Collider* other) { otherSide += other == &trigger; });
    Steps(2);
    EXPECT_TRUE(events.empty());
    // The body is moved through its Rigidbody, in one jump; the overlap is then found by the next
    // step.
    ball.GetComponent<Rigidbody>()->SetPosition({0, 0, 0});
    Steps(1);
    // The whole list is compared: the entering step reports one enter and no stay yet.
    ASSERT_EQ(events, std::vector<std::string>{"enter"});
    EXPECT_EQ(otherSide, 1);
    Steps(2);
    EXPECT_EQ(events.back(), "stay");
    ball.GetComponent<Rigidbody>()->SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(events.back(), "exit");
    Physics::SetGravity({0, -9.81f, 0});
    // A trigger never pushes.
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 5.0f);
}

// At distance 2 the radii 0.5 + 0.25 = 0.75 do not reach; after the change 2.0 + 0.25 = 2.25 do.
// Two steps follow, yet only the first is an enter.
TEST_F(PhysicsWorldTest, TriggerRadiusChangeTakesEffectNextStep) {
    Physics::SetGravity({0, 0, 0});
    GameObject& zone = scene.CreateGameObject("Zone");
    auto& trigger = zone.AddComponent<SphereCollider>(0.5f);
    trigger.SetIsTrigger(true);
    Ball({2, 0, 0}, 0.25f);
    int enters = 0;
    auto d = trigger.OnTriggerEnter.Subscribe([&](Collider*) { ++enters; });
    Steps(2);
    EXPECT_EQ(enters, 0);
    trigger.SetRadius(2.0f);
    Steps(2);
    Physics::SetGravity({0, -9.81f, 0});
    EXPECT_EQ(enters, 1);
}

TEST_F(PhysicsWorldTest, CollisionMatrixSeparatesLayers) {
    Physics::SetGravity({0, 0, 0});
    // Ball and zone share a centre from the start, so the matrix alone keeps them apart. Allowing
    // the pair again must report an enter although nothing has moved.
    world.Matrix().SetCollision(3, 9, false);
    GameObject& zone = scene.CreateGameObject("Zone");
    zone.SetLayer(9);
    auto& trigger = zone.AddComponent<SphereCollider>(1.0f);
    trigger.SetIsTrigger(true);
    GameObject& ball = Ball({0, 0, 0});
    // The layer is set after the collider was added, while the zone got its layer before; both
    // orders must count.
    ball.SetLayer(3);
    int enters = 0;
    auto d = trigger.OnTriggerEnter.Subscribe([&](Collider*) { ++enters; });
    Steps(2);
    EXPECT_EQ(enters, 0);
    world.Matrix().SetCollision(3, 9, true);
    Steps(2);
    Physics::SetGravity({0, -9.81f, 0});
    EXPECT_EQ(enters, 1);
}

TEST_F(PhysicsWorldTest, RaycastFindsTheClosestSolidHitOnTheMask) {
    GameObject& near = scene.CreateGameObject("Near");
    near.GetTransform().SetPosition({0, 0, 3});
    near.SetLayer(5);
    near.AddComponent<BoxCollider>(glm::vec3(1));
    GameObject& far = scene.CreateGameObject("Far");
    far.GetTransform().SetPosition({0, 0, 6});
    far.AddComponent<CapsuleCollider>(0.5f, 2.0f);
    GameObject& ghost = scene.CreateGameObject("Ghost");
    ghost.GetTransform().SetPosition({0, 0, 1});
    ghost.AddComponent<SphereCollider>(0.3f).SetIsTrigger(true);
    // The step comes before the queries. None of the three objects has a Rigidbody, so gravity
    // leaves them in place.
    Steps(1);
    // The direction has length 2, yet the distance comes out in world units: the box face is at 3
    // - 0.5 = 2.5. The nearer ghost is passed over as a trigger.
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 2}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near.GetComponent<Collider>());
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    // Clearing bit 5 hides the near box on layer 5, so the ray goes on to the capsule.
    auto masked = world.Raycast({0, 0, 0}, {0, 0, 1}, 20, ~(1u << 5));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider, far.GetComponent<Collider>());
    // With triggers included the ghost wins, its surface being at 1 - 0.3 = 0.7.
    auto withTriggers = world.Raycast({0, 0, 0}, {0, 0, 1}, 20, 0xFFFFFFFFu, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider, ghost.GetComponent<Collider>());
    // A zero direction cannot be normalised; the answer is no hit.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 20));
}

TEST_F(PhysicsWorldTest, DestroyedColliderLeavesTheWorld) {
    GameObject& ball = Ball({0, 5, 0});
    Steps(1);
    // Collider and Rigidbody of one GameObject count as one object.
    EXPECT_EQ(world.ObjectCount(), 1u);
    ball.Destroy();
    Steps(2);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// Copies the masks into an array, so that two whole matrices compare with one ==.
std::array<uint32_t, CollisionMatrix::LayerCount> Rows(const CollisionMatrix& m) {
    std::array<uint32_t, CollisionMatrix::LayerCount> rows{};
    for (int layer = 0; layer < CollisionMatrix::LayerCount; ++layer) rows[layer] = m.MaskOf(layer);
    return rows;
}

TEST(CollisionMatrixTest, SymmetricAndTouchesOnlyThePairSet) {
    CollisionMatrix m;
    EXPECT_TRUE(m.Collides(3, 9));
    // Set as (9, 3) and then read both ways round, to show that argument order does not matter.
    m.SetCollision(9, 3, false);
    EXPECT_FALSE(m.Collides(3, 9));
    EXPECT_FALSE(m.Collides(9, 3));
    for (int layer = 0; layer < CollisionMatrix::LayerCount; ++layer) {
        // Row 3 loses just bit 9 and row 9 just bit 3; the other rows keep all 32 bits.
        const uint32_t expected = layer == 3 ? ~(1u << 9) : layer == 9 ? ~(1u << 3) : 0xFFFFFFFFu;
        EXPECT_EQ(m.MaskOf(layer), expected) << "row " << layer;
    }
    m.SetCollision(3, 9, true);
    EXPECT_TRUE(m.Collides(9, 3));
    EXPECT_EQ(Rows(m), Rows(CollisionMatrix{}));
}

// PrintTo is found by gtest through the argument's type and makes a failing pair readable.
struct OutOfRangePair {
    int a, b;
    friend void PrintTo(const OutOfRangePair& p, std::ostream* os) { *os << "(" << p.a << ", " << p.b << ")"; }
};

class CollisionMatrixOutOfRange : public ::testing::TestWithParam<OutOfRangePair> {};

TEST_P(CollisionMatrixOutOfRange, ChangesNoRowAndIsLogged) {
    const auto [a, b] = GetParam();
    LogCapture log;
    CollisionMatrix m;
    m.SetCollision(a, b, false);
    EXPECT_EQ(Rows(m), Rows(CollisionMatrix{}));
    // A pair outside the range never collides, although a fresh matrix lets valid pairs collide.
    EXPECT_FALSE(m.Collides(a, b));
    // Nothing colliding, so a stray set shows too.
    CollisionMatrix none;
    for (int i = 0; i < CollisionMatrix::LayerCount; ++i)
        for (int j = 0; j < CollisionMatrix::LayerCount; ++j) none.SetCollision(i, j, false);
    none.SetCollision(a, b, true);
    // The value-initialised array is all zeros, so a single bit set in any row fails the
    // comparison.
    EXPECT_EQ(Rows(none), decltype(Rows(none)){});
    // Asks for the index that is out of range: 40 for (40, 1) and for (1, 40). With both outside,
    // as in (37, 38), the first is used.
    EXPECT_EQ(m.MaskOf(a < 0 || a >= CollisionMatrix::LayerCount ? a : b), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside 0..31"));
}

// Reduced modulo 32 these indices would land on real rows (40 on 8, 32 on 0, -27 on 5), so a
// missing range check would show as a changed row.
INSTANTIATE_TEST_SUITE_P(Pairs, CollisionMatrixOutOfRange,
                         ::testing::Values(OutOfRangePair{40, 1}, OutOfRangePair{1, 40}, OutOfRangePair{32, 0},
                                           OutOfRangePair{-1, 5}, OutOfRangePair{6, -27}, OutOfRangePair{37, 38}),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in a test name, so
                             // a raw "-1" could not be used.
                             return engine::testing::CaseName(info.param.a, "with", info.param.b);
                         });

}  // namespace
