// Pairs of objects the simulation never moves (zones, static scenery, kinematic bodies) keep the
// last step's contacts while nobody moves them: their events must still follow every move made
// by code, through a transform, a parent or a teleport. Trigger overlaps nobody listens to are
// not worked out at all.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

class PhysicsStillPairsTest : public ::testing::Test {
protected:
    PhysicsStillPairsTest() { Physics::SetGravity({0, 0, 0}); }
    ~PhysicsStillPairsTest() override { Physics::SetGravity({0, -9.81f, 0}); }

    engine::testing::FramePump pump;
    PhysicsWorld world{pump.App()};
    Scene& scene = pump.TestScene();
    std::vector<std::string> events;
    std::vector<rx::Disposable> subscriptions;

    // A trigger zone that writes down what it sees.
    SphereCollider& Zone(const glm::vec3& at, float radius) {
        GameObject& go = scene.CreateGameObject("Zone");
        go.GetTransform().SetPosition(at);
        auto& zone = go.AddComponent<SphereCollider>(radius);
        zone.SetIsTrigger(true);
        subscriptions.push_back(zone.OnTriggerEnter.Subscribe([this](Collider*) { events.push_back("enter"); }));
        subscriptions.push_back(zone.OnTriggerExit.Subscribe([this](Collider*) { events.push_back("exit"); }));
        return zone;
    }
    GameObject& Box(const glm::vec3& at, float size, Transform* parent = nullptr) {
        GameObject& go = scene.CreateGameObject("Box", parent);
        go.GetTransform().SetPosition(at);
        go.AddComponent<BoxCollider>(glm::vec3(size));
        return go;
    }
    // The events since the last look.
    std::vector<std::string> Seen(int steps) {
        pump.Pump(steps, 0.02);
        return std::exchange(events, {});
    }
    using Events = std::vector<std::string>;
};

TEST_F(PhysicsStillPairsTest, AStaticColliderMovedInAndOutOfAZoneEntersAndLeavesIt) {
    SphereCollider& zone = Zone({0, 0, 0}, 1.0f);
    GameObject& box = Box({0.5f, 0, 0}, 0.2f);
    EXPECT_EQ(Seen(1), Events{"enter"});
    EXPECT_EQ(Seen(5), Events{});  // still: nothing new
    // Out, but near enough that the bounds still meet: the pair stays, only its contacts go.
    box.GetTransform().SetPosition({1.1f, 0.75f, 0});
    EXPECT_EQ(Seen(1), Events{"exit"});
    EXPECT_EQ(Seen(5), Events{});
    box.GetTransform().SetPosition({0.6f, 0.3f, 0});
    EXPECT_EQ(Seen(1), Events{"enter"});
    // Both moved in one step, apart (the bounds still meet).
    zone.GetTransform().SetPosition({0.2f, 0, 0});
    box.GetTransform().SetPosition({1.1f, 0.75f, 0});
    EXPECT_EQ(Seen(1), Events{"exit"});
}

TEST_F(PhysicsStillPairsTest, AZoneCarriedByItsParentOverAStaticColliderEntersAndLeaves) {
    GameObject& carrier = scene.CreateGameObject("Carrier");
    SphereCollider& zone = Zone({0, 0, 0}, 1.0f);
    zone.GetTransform().SetParent(&carrier.GetTransform());
    Box({1.1f, 0.75f, 0}, 0.2f);  // the bounds meet, the shapes do not
    EXPECT_EQ(Seen(3), Events{});
    carrier.GetTransform().SetPosition({0.6f, 0, 0});
    EXPECT_EQ(Seen(1), Events{"enter"});
    EXPECT_EQ(Seen(3), Events{});
    carrier.GetTransform().SetLocalScale(glm::vec3(0.5f));  // the zone shrinks away from the box
    EXPECT_EQ(Seen(1), Events{"exit"});
}

TEST_F(PhysicsStillPairsTest, AKinematicBodyTeleportedIntoAZoneEntersIt) {
    Zone({0, 0, 0}, 1.0f);
    GameObject& box = Box({0.9f, 0.9f, 0}, 0.2f);  // the bounds meet, the shapes do not
    auto& body = box.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    EXPECT_EQ(Seen(3), Events{});
    body.SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Seen(1), Events{"enter"});
    body.SetPosition({0.9f, 0.9f, 0});
    EXPECT_EQ(Seen(1), Events{"exit"});
}

TEST_F(PhysicsStillPairsTest, AKinematicBodyMovedOntoAStaticColliderCollidesWithIt) {
    GameObject& wall = Box({0, 0, 0}, 1.0f);
    GameObject& mover = scene.CreateGameObject("Mover");
    mover.GetTransform().SetPosition({0.9f, 0.9f, 0});  // off the wall's corner: the bounds meet
    mover.AddComponent<SphereCollider>(0.5f);
    mover.AddComponent<Rigidbody>().SetIsKinematic(true);
    int enters = 0, exits = 0;
    auto d1 = wall.GetComponent<BoxCollider>()->OnCollisionEnter.Subscribe([&](Collider*) { ++enters; });
    auto d2 = wall.GetComponent<BoxCollider>()->OnCollisionExit.Subscribe([&](Collider*) { ++exits; });
    pump.Pump(3, 0.02);
    EXPECT_EQ(enters, 0);
    mover.GetTransform().SetPosition({0.9f, 0, 0});
    pump.Pump(3, 0.02);
    EXPECT_EQ(enters, 1);
    mover.GetTransform().SetPosition({0.9f, 0.9f, 0});
    pump.Pump(1, 0.02);
    EXPECT_EQ(exits, 1);
}

TEST_F(PhysicsStillPairsTest, ATriggerOverlapIsWorkedOutFromTheStepSomeoneListensOn) {
    GameObject& go = scene.CreateGameObject("Reach");
    auto& reach = go.AddComponent<SphereCollider>(1.0f);
    reach.SetIsTrigger(true);
    GameObject& box = Box({0.5f, 0, 0}, 0.2f);
    auto& boxCollider = *box.GetComponent<BoxCollider>();
    pump.Pump(3, 0.02);
    // A listener on either side hears the overlap from its next step: as an enter, since the
    // overlap was never worked out before.
    std::vector<std::string> heard;
    auto d1 = boxCollider.OnTriggerEnter.Subscribe(
        [&](Collider* other) { heard.push_back(other == &reach ? "enter" : "?"); });
    auto d2 = boxCollider.OnTriggerStay.Subscribe([&](Collider*) { heard.push_back("stay"); });
    auto d3 = boxCollider.OnTriggerExit.Subscribe([&](Collider*) { heard.push_back("exit"); });
    pump.Pump(2, 0.02);
    EXPECT_EQ(heard, (Events{"enter", "stay"}));
    // Nobody listens for a while, then someone does again: the overlap is new to them.
    d1.Dispose();
    d2.Dispose();
    d3.Dispose();
    pump.Pump(3, 0.02);
    heard.clear();
    auto d4 = reach.OnTriggerEnter.Subscribe(
        [&](Collider* other) { heard.push_back(other == &boxCollider ? "enter" : "?"); });
    auto d5 = reach.OnTriggerExit.Subscribe([&](Collider*) { heard.push_back("exit"); });
    pump.Pump(2, 0.02);
    EXPECT_EQ(heard, Events{"enter"});
    go.GetTransform().SetPosition({5, 0, 0});
    pump.Pump(1, 0.02);
    EXPECT_EQ(heard, (Events{"enter", "exit"}));
}

// A zone that asks only after one layer (the hero's) hears nothing of colliders on others, and
// their overlaps are not worked out unless the other side listens.
TEST_F(PhysicsStillPairsTest, AZoneHearsOnlyTheLayersItAsksFor) {
    constexpr int kHeroLayer = 3;
    SphereCollider& zone = Zone({0, 0, 0}, 1.0f);
    zone.SetTriggerLayers(1u << kHeroLayer);
    GameObject& other = Box({0.5f, 0, 0}, 0.2f);
    GameObject& hero = Box({5, 0, 0}, 0.2f);
    hero.SetLayer(kHeroLayer);
    EXPECT_EQ(Seen(3), Events{});
    hero.GetTransform().SetPosition({-0.5f, 0, 0});
    EXPECT_EQ(Seen(1), Events{"enter"});
    hero.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(Seen(1), Events{"exit"});

    // The other side listening hears the zone; the zone still hears nothing of it.
    std::vector<std::string> heard;
    auto listening = other.GetComponent<BoxCollider>()->OnTriggerEnter.Subscribe(
        [&](Collider* c) { heard.push_back(c == &zone ? "zone" : "?"); });
    EXPECT_EQ(Seen(2), Events{});
    EXPECT_EQ(heard, Events{"zone"});
    listening.Dispose();
    EXPECT_EQ(Seen(2), Events{});

    // Asked for during the overlap: an enter from the next step, then its exit.
    zone.SetTriggerLayers(Collider::kAllLayers);
    EXPECT_EQ(Seen(1), Events{"enter"});
    EXPECT_EQ(Seen(2), Events{});
    other.GetTransform().SetPosition({5, 5, 0});
    EXPECT_EQ(Seen(1), Events{"exit"});
    // And a layer out of the mask's range is heard only by a zone that hears every layer.
    EXPECT_TRUE(zone.HearsTriggersFrom(40));
    zone.SetTriggerLayers(1u << kHeroLayer);
    EXPECT_FALSE(zone.HearsTriggersFrom(40));
    EXPECT_FALSE(zone.HearsTriggersFrom(0));
    EXPECT_TRUE(zone.HearsTriggersFrom(kHeroLayer));
}

TEST_F(PhysicsStillPairsTest, ABodySlidingOffALedgeFalls) {
    Physics::SetGravity({0, -9.81f, 0});
    Box({0, -0.5f, 0}, 1.0f);
    GameObject& ball = scene.CreateGameObject("Ball");
    ball.GetTransform().SetPosition({0, 0.25f, 0});
    ball.AddComponent<SphereCollider>(0.25f);
    auto& body = ball.AddComponent<Rigidbody>();
    pump.Pump(20, 0.02);
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f);
    body.SetVelocity({1.5f, 0, 0});
    pump.Pump(60, 0.02);
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
}

// A listener on any one of the three trigger events makes the overlap worked out.
class PhysicsTriggerListenerTest : public PhysicsStillPairsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PhysicsTriggerListenerTest, OneEventHeardIsEnoughToWorkTheOverlapOut) {
    GameObject& go = scene.CreateGameObject("Reach");
    auto& reach = go.AddComponent<SphereCollider>(1.0f);
    reach.SetIsTrigger(true);
    Box({0.5f, 0, 0}, 0.2f);
    int heard = 0;
    rx::Subject<Collider*>* events[] = {&reach.OnTriggerEnter, &reach.OnTriggerStay, &reach.OnTriggerExit};
    auto d = events[GetParam()]->Subscribe([&](Collider*) { ++heard; });
    pump.Pump(3, 0.02);
    go.GetTransform().SetPosition({5, 0, 0});
    pump.Pump(1, 0.02);
    EXPECT_GE(heard, 1);
}

INSTANTIATE_TEST_SUITE_P(Events, PhysicsTriggerListenerTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Enter" : info.param == 1 ? "Stay" : "Exit");
                         });

}  // namespace
