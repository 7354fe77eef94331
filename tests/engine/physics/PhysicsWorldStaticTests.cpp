// Static scenery: two static colliders never become a pair, a sleeping static collider still
// stops bodies, and one moved by code (or by its parents) is met where it now stands.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PhysicsStaticTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    PhysicsWorld world{pump.App()};
    Scene& scene = pump.TestScene();

    GameObject& Box(const glm::vec3& at, const glm::vec3& size) {
        GameObject& g = scene.CreateGameObject("Box");
        g.GetTransform().SetPosition(at);
        g.AddComponent<BoxCollider>(size);
        return g;
    }
    GameObject& Ball(const glm::vec3& at) {
        GameObject& b = scene.CreateGameObject("Ball");
        b.GetTransform().SetPosition(at);
        b.AddComponent<SphereCollider>(0.5f);
        b.AddComponent<Rigidbody>();
        return b;
    }
    void Steps(int n) { pump.Pump(n, 0.02); }
};

TEST_F(PhysicsStaticTest, OverlappingStaticCollidersRaiseNothingButABodyStillMeetsThem) {
    GameObject& a = Box({0, -0.5f, 0}, {10, 1, 10});
    GameObject& b = Box({4, -0.5f, 0}, {10, 1, 10});  // overlaps a by 6 units
    int staticEnters = 0, ballEnters = 0;
    auto d1 = a.GetComponent<BoxCollider>()->OnCollisionEnter.Subscribe([&](Collider* other) {
        if (other == b.GetComponent<BoxCollider>()) ++staticEnters;
    });
    GameObject& ball = Ball({2, 2, 0});
    auto d2 = ball.GetComponent<SphereCollider>()->OnCollisionEnter.Subscribe([&](Collider*) { ++ballEnters; });
    Steps(150);
    EXPECT_EQ(staticEnters, 0);
    EXPECT_GE(ballEnters, 1);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsStaticTest, AStaticColliderMovedByCodeIsMetWhereItNowStands) {
    GameObject& ground = Box({0, -0.5f, 0}, {10, 1, 10});
    GameObject& ball = Ball({0, 2, 0});
    Steps(100);
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    // Lowered: the ball falls with it and rests on its new top, not on stale bounds.
    ground.GetTransform().SetPosition({0, -5.5f, 0});
    Steps(150);
    EXPECT_NEAR(ball.GetTransform().Position().y, -4.5f, 0.05f);
    // Moved away sideways: nothing is left under the ball.
    ground.GetTransform().SetPosition({50, -5.5f, 0});
    Steps(50);
    EXPECT_LT(ball.GetTransform().Position().y, -6.0f);
}

TEST_F(PhysicsStaticTest, AStaticColliderAddedUnderARestingBallIsMet) {
    Box({0, -0.5f, 0}, {10, 1, 10});
    GameObject& ball = Ball({0, 2, 0});
    Steps(100);
    // A second static floor above the ball's feet, added late, pushes nothing but is stood on
    // once the ball is dropped onto it from above.
    Box({20, 0.5f, 0}, {4, 1, 4});
    ball.GetTransform().SetPosition({20, 3, 0});
    Steps(150);
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsStaticTest, AStaticColliderThatGainsABodyFallsAndOneThatBecomesATriggerStopsNothing) {
    Box({0, -0.5f, 0}, {10, 1, 10});
    GameObject& crate = Box({0, 3, 0}, {1, 1, 1});
    Steps(10);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 3.0f);
    crate.AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);

    GameObject& shelf = Box({3, 1, 0}, {2, 0.2f, 2});
    GameObject& ball = Ball({3, 3, 0});
    Steps(100);
    ASSERT_NEAR(ball.GetTransform().Position().y, 1.6f, 0.05f);
    shelf.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(100);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsStaticTest, AStaticColliderFollowsItsParentsMovesScalesAndReparenting) {
    GameObject& island = scene.CreateGameObject("Island");
    GameObject& ground = island.CreateChild("Ground");
    ground.GetTransform().SetLocalPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(glm::vec3(10, 1, 10));
    GameObject& ball = Ball({3, 2, 0});
    Steps(100);
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    // The parent goes down: the ground with it.
    island.GetTransform().SetPosition({0, -5, 0});
    Steps(150);
    EXPECT_NEAR(ball.GetTransform().Position().y, -4.5f, 0.05f);
    // Another parent, higher up (the world pose stays), then that one shrinks the ground to 2 wide.
    GameObject& other = scene.CreateGameObject("Other");
    other.GetTransform().SetPosition({0, -10, 0});
    ground.GetTransform().SetParent(&other.GetTransform());
    Steps(50);
    EXPECT_NEAR(ball.GetTransform().Position().y, -4.5f, 0.05f);
    other.GetTransform().SetLocalScale({0.2f, 1, 1});
    Steps(60);
    EXPECT_LT(ball.GetTransform().Position().y, -7.0f);
}

}  // namespace
