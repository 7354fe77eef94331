// Static scenery: two static colliders never become a pair, a sleeping static collider still
// stops bodies, and one moved by code (or by its parents) is met where it now stands, also after
// many steps in which nothing static changed (those steps do not look at it at all).

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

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

// A ball rests on a ground three levels down a hierarchy among still scenery; after many still
// steps one change is made, and the ball must see it in the very next steps.
struct StillChange {
    std::string name;
    // Takes the ground's parents, the ground, a disabled floor lower down and the world; true when the
    // ball should then land on that floor, false when it should fall away.
    std::function<void(GameObject& top, GameObject& middle, GameObject& ground, GameObject& floor, PhysicsWorld&)>
        change;
    bool caught;
};

void PrintTo(const StillChange& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsStillChangeTest : public PhysicsStaticTest, public ::testing::WithParamInterface<StillChange> {};

TEST_P(PhysicsStillChangeTest, AChangeAfterManyStillStepsIsSeen) {
    for (int i = 0; i < 40; ++i) Box({-30.0f + 1.5f * static_cast<float>(i), -20.0f, 30.0f}, {1, 1, 1});
    GameObject& top = scene.CreateGameObject("Top");
    GameObject& middle = top.CreateChild("Middle");
    GameObject& ground = middle.CreateChild("Ground");
    ground.GetTransform().SetLocalPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(glm::vec3(4, 1, 4));
    ground.SetLayer(3);
    GameObject& floor = Box({0, -3.5f, 0}, {4, 1, 4});
    floor.GetComponent<BoxCollider>()->SetEnabled(false);
    world.Matrix().SetCollision(0, 5, false);
    GameObject& ball = Ball({1, 2, 0});
    Steps(300);
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    GetParam().change(top, middle, ground, floor, world);
    Steps(120);
    if (GetParam().caught)
        EXPECT_NEAR(ball.GetTransform().Position().y, -2.5f, 0.05f);
    else
        EXPECT_LT(ball.GetTransform().Position().y, -10.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsStillChangeTest,
    ::testing::Values(StillChange{"the top parent moves away",
                                  [](GameObject& top, GameObject&, GameObject&, GameObject&, PhysicsWorld&) {
                                      top.GetTransform().SetPosition({50, 0, 0});
                                  },
                                  false},
                      StillChange{"the middle parent shrinks it",
                                  [](GameObject&, GameObject& middle, GameObject&, GameObject&, PhysicsWorld&) {
                                      middle.GetTransform().SetLocalScale({0.01f, 1, 0.01f});
                                  },
                                  false},
                      StillChange{"it is reparented far away",
                                  [](GameObject& top, GameObject&, GameObject& ground, GameObject&, PhysicsWorld&) {
                                      GameObject& far = top.GetScene().CreateGameObject("Far");
                                      far.GetTransform().SetPosition({80, 0, 0});
                                      ground.GetTransform().SetParent(&far.GetTransform(), false);
                                  },
                                  false},
                      StillChange{"it moves to a layer the ball does not touch",
                                  [](GameObject&, GameObject&, GameObject& ground, GameObject&, PhysicsWorld&) {
                                      ground.SetLayer(5);
                                  },
                                  false},
                      StillChange{"the matrix stops its layer touching the ball",
                                  [](GameObject&, GameObject&, GameObject&, GameObject&, PhysicsWorld& world) {
                                      world.Matrix().SetCollision(0, 3, false);
                                  },
                                  false},
                      StillChange{"its collider is disabled",
                                  [](GameObject&, GameObject&, GameObject& ground, GameObject&, PhysicsWorld&) {
                                      ground.GetComponent<BoxCollider>()->SetEnabled(false);
                                  },
                                  false},
                      StillChange{"its parent is deactivated",
                                  [](GameObject&, GameObject& middle, GameObject&, GameObject&, PhysicsWorld&) {
                                      middle.SetActive(false);
                                  },
                                  false},
                      StillChange{"it goes and a floor below is enabled",
                                  [](GameObject&, GameObject&, GameObject& ground, GameObject& floor, PhysicsWorld&) {
                                      ground.GetComponent<BoxCollider>()->SetEnabled(false);
                                      floor.GetComponent<BoxCollider>()->SetEnabled(true);
                                  },
                                  true},
                      StillChange{"it is destroyed",
                                  [](GameObject&, GameObject&, GameObject& ground, GameObject&, PhysicsWorld&) {
                                      ground.Destroy();
                                  },
                                  false}),
    [](const auto& info) { return engine::testing::CaseName(info.index, info.param.name); });

// A transform can have one watcher: a second world with a collider on it cannot watch it, so that
// world looks at its colliders every step and still sees the move.
TEST_F(PhysicsStaticTest, ASecondWorldOnAWatchedTransformStillSeesItMove) {
    GameObject& ground = Box({0, -0.5f, 0}, {4, 1, 4});
    Steps(1);  // the fixture's world watches it now
    PhysicsWorld second;
    ground.AddComponent<BoxCollider>(glm::vec3(4, 1, 4));
    GameObject& ball = Ball({1, 2, 0});
    for (int i = 0; i < 300; ++i) second.Step(0.02f);
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    ground.GetTransform().SetPosition({50, -0.5f, 0});
    for (int i = 0; i < 120; ++i) second.Step(0.02f);
    EXPECT_LT(ball.GetTransform().Position().y, -10.0f);
}

}  // namespace
