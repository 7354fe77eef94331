/*
 * Drives the animal state machine through idling, wandering, walking to the feed and eating. Most
 * tests use fakes: a mover that records orders and reports whatever position and stop flag the
 * test sets, and a clock of half a second per tick, so each Tick is one visible step. Two tests
 * put the same state machine on a real navigation mesh and agent, where it must be ticked before
 * the crowd is updated in each step. The last one builds the mesh from the shipped farm layout.
 */
#include "core/config/FarmConfig.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavCrowd.h"
#include "farm/animals/AnimalFSM.h"
#include "farm/animals/AnimalMover.h"
#include "farm/animals/FarmNavGeometry.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace game {
namespace {

// Moves nothing by itself: MoveTo records the target and clears the stop flag, and the test plays
// the arrival by setting position and desiredStopped.
struct FakeMover final : IAnimalMover {
    float SqrStopDistance() const override { return sqrStop; }
    bool IsDesiredStopped() const override { return desiredStopped; }
    bool IsStopped() const override { return desiredStopped; }
    glm::vec3 Position() const override { return position; }
    void MoveTo(const glm::vec3& p) override {
        destinations.push_back(p);
        desiredStopped = false;
    }
    void AlignWith(const engine::Transform&) override { ++aligns; }
    void CloseToTargetState(bool state) override {
        closeStates.push_back(state);
        // Squared distances: 0.1 units close to the feed, 0.5 otherwise.
        sqrStop = state ? 0.01f : 0.25f;
    }
    float sqrStop = 0.25f;
    bool desiredStopped = true;
    glm::vec3 position{0.0f};
    std::vector<glm::vec3> destinations;
    std::vector<bool> closeStates;
    int aligns = 0;
};

// Logs the plays in order, so back() is the animation now showing.
struct FakeAnimator final : IAnimalAnimator {
    void PlayIdle() override { played.push_back("Idle"); }
    void PlayWalk() override { played.push_back("Walk"); }
    void PlayEat() override { played.push_back("Eat"); }
    std::vector<std::string> played;
};

std::shared_ptr<FarmConfig> Config() {
    auto c = std::make_shared<FarmConfig>();
    c->AnimalIdleDuration = {1.0f, 2.0f};
    c->AnimalSpeed = 1.5f;
    c->AnimalAcceleration = 6.0f;
    c->AnimalAnimationTransitionTime = 0.2f;
    c->MotionSpeedToAnimationSpeed = 0.5f;
    return c;
}

// Member order matters: feed is made from pump, and fsm is built from mover, animator and random,
// so those come first. The sampler captures this, so an Animal must stay where it was created.
struct Animal {
    engine::testing::FramePump pump;
    engine::Transform& feed = pump.TestScene().CreateGameObject("Feed").GetTransform();
    FakeMover mover;
    FakeAnimator animator;
    engine::Random random{7};
    int samples = 0;
    bool meshInside = true;
    // The sampler counts its calls and either accepts the asked point unchanged or, with
    // meshInside false, refuses it. The clock makes every tick 0.5 s.
    AnimalFSM fsm{mover,
                  animator,
                  Config(),
                  [this](const glm::vec3& p, float) -> std::optional<glm::vec3> {
                      ++samples;
                      return meshInside ? std::optional<glm::vec3>(p) : std::nullopt;
                  },
                  [] { return 0.5f; },
                  random};
    Animal() {
        feed.SetPosition({3, 0, 3});
        fsm.Init({{0, 0}, {4, 6}}, &feed);
    }
};

TEST(AnimalFsmTests, FirstTickIdlesUnlessAFeedRequestIsPending) {
    Animal a;
    a.fsm.Tick();
    EXPECT_EQ(a.fsm.State(), EAnimalState::Idle);
    EXPECT_GE(a.fsm.IdleTimer(), 0.5f);  // drawn in [1, 2], one tick of 0.5 gone
    Animal b;
    // Requested before the first tick, so the machine goes straight to the feed without idling
    // first.
    b.fsm.SetFeedTimeState(true);
    b.fsm.Tick();
    EXPECT_EQ(b.fsm.State(), EAnimalState::MoveToFeed);
    EXPECT_EQ(b.mover.destinations.back(), glm::vec3(3, 0, 3));
    EXPECT_EQ(b.mover.closeStates, std::vector<bool>{true});
}

TEST(AnimalFsmTests, OnlyTheLastDifferingRequestIsPending) {
    Animal a;
    a.fsm.Tick();  // Idle
    a.fsm.SetFeedTimeState(true);
    a.fsm.SetFeedTimeState(false);  // equals the current state: the earlier request stays
    // The second request asked for Idle, the state it is already in, so it was dropped and did not
    // cancel the first.
    EXPECT_EQ(a.fsm.PendingTransition(), EAnimalState::MoveToFeed);
    a.fsm.Tick();
    EXPECT_EQ(a.fsm.State(), EAnimalState::MoveToFeed);
    a.fsm.SetFeedTimeState(false);
    // Equal to the current MoveToFeed, so ignored; the pending Idle stays as it was.
    a.fsm.SetFeedTimeState(true);
    a.fsm.SetFeedTimeState(false);
    EXPECT_EQ(a.fsm.PendingTransition(), EAnimalState::Idle);
    a.fsm.Tick();
    EXPECT_EQ(a.fsm.State(), EAnimalState::Idle);
    EXPECT_EQ(a.fsm.PendingTransition(), EAnimalState::None);
}

TEST(AnimalFsmTests, EatsAtTheFeedPointFacingItAndStopsWhenProductionStops) {
    Animal a;
    a.fsm.SetFeedTimeState(true);
    a.fsm.Tick();
    // 0.05 from the feed, squared 0.0025, which is within the close limit of 0.01. Both this and
    // the stop flag are set, so the next tick starts eating.
    a.mover.position = {3, 0, 3.05f};
    a.mover.desiredStopped = true;
    a.fsm.Tick();
    EXPECT_EQ(a.fsm.State(), EAnimalState::Eat);
    EXPECT_EQ(a.animator.played.back(), "Eat");
    a.fsm.Tick();
    // Facing the feed is repeated while eating, not done once on entry.
    EXPECT_GE(a.mover.aligns, 2);
    a.fsm.SetFeedTimeState(false);
    a.fsm.Tick();
    EXPECT_EQ(a.fsm.State(), EAnimalState::Idle);
    // Still in the near-target settings until the next wander.
    EXPECT_EQ(a.mover.closeStates, std::vector<bool>{true});
    // Five ticks are 2.5 s, more than the longest idle of 2 s. If the wander starts sooner it
    // still lasts, because MoveTo cleared the stop flag and nothing here sets it again.
    a.fsm.Tick();
    a.fsm.Tick();
    a.fsm.Tick();
    a.fsm.Tick();
    a.fsm.Tick();
    EXPECT_EQ(a.fsm.State(), EAnimalState::FreeMove);
    EXPECT_EQ(a.mover.closeStates, (std::vector<bool>{true, false}));
}

TEST(AnimalFsmTests, StoppedShortOfTheFeedPointKeepsWalking) {
    Animal a;
    a.fsm.SetFeedTimeState(true);
    a.fsm.Tick();
    // One unit away, squared 1, far over the limit of 0.01: having stopped is not enough to count
    // as arrived.
    a.mover.position = {3, 0, 2};  // the agent gave up a unit short
    a.mover.desiredStopped = true;
    for (int i = 0; i < 10; ++i) a.fsm.Tick();
    EXPECT_EQ(a.fsm.State(), EAnimalState::MoveToFeed);
}

TEST(AnimalFsmTests, IdleRunsOutIntoAWanderToARandomPointOfTheArea) {
    Animal a;
    a.fsm.Tick();
    // The bound ends the loop if the idle never runs out; five more ticks cover the longest draw.
    for (int i = 0; i < 5 && a.fsm.State() == EAnimalState::Idle; ++i) a.fsm.Tick();
    ASSERT_EQ(a.fsm.State(), EAnimalState::FreeMove);
    const glm::vec3 p = a.mover.destinations.back();
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 4.0f);
    EXPECT_GE(p.z, 0.0f);
    EXPECT_LE(p.z, 6.0f);
    // The first random point was accepted, so no second try was made.
    EXPECT_EQ(a.samples, 1);
    // The position is still the origin: a wander ends on the stop flag alone, unlike the walk to
    // the feed, which also checks the distance.
    a.mover.desiredStopped = true;  // arrived
    a.fsm.Tick();
    EXPECT_EQ(a.fsm.State(), EAnimalState::Idle);
}

TEST(AnimalFsmTests, ThirtyFailedTriesGoToTheAreaCentre) {
    Animal a;
    a.meshInside = false;
    EXPECT_EQ(a.fsm.RandomPoint(), glm::vec3(2, 0, 3));
    // The count equals the number of tries exactly, so the centre (2, 0, 3) is returned without
    // being sampled itself.
    EXPECT_EQ(a.samples, AnimalFSM::NumberOfTrySearchRandomPoint);
}

// The real agent on a real mesh: a feed point inside a fence is never reached.
TEST(AnimalMoverTests, UnreachableFeedPointLeavesTheAnimalWalking) {
    engine::Log::SetConsole(false);
    engine::NavGeometry g;
    g.AddGround({0, 0, 0}, {10, 0, 10});
    // Boxes are given as centre and half size. The four walls close off x 7.2 to 9.6 and z 2.4 to
    // 7.6, with the feed at (8.4, 5) in the middle.
    g.AddObstacleBox({7, 0.5f, 5}, {0.2f, 0.5f, 3});
    g.AddObstacleBox({9.8f, 0.5f, 5}, {0.2f, 0.5f, 3});
    g.AddObstacleBox({8.4f, 0.5f, 2.2f}, {1.6f, 0.5f, 0.2f});
    g.AddObstacleBox({8.4f, 0.5f, 7.8f}, {1.6f, 0.5f, 0.2f});
    engine::NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g));
    engine::NavCrowd crowd(mesh);
    engine::NavAgentSettings s;
    s.radius = 0.2f;
    s.stoppingDistance = 0.3f;
    engine::NavAgent agent(crowd, {2, 0, 5}, s);
    auto config = Config();
    AnimalMover mover(agent, config);
    mover.Initialize();
    EXPECT_FLOAT_EQ(agent.Speed(), 1.5f);
    // The mover takes the stopping distance from the agent: 0.3 squared.
    EXPECT_FLOAT_EQ(mover.SqrStopDistance(), 0.09f);
    FakeAnimator animator;
    engine::testing::FramePump pump;
    engine::Transform& feed = pump.TestScene().CreateGameObject("Feed").GetTransform();
    feed.SetPosition({8.4f, 0, 5});
    engine::Random random{3};
    AnimalFSM fsm(
        mover, animator, config,
        [&](const glm::vec3& p, float d) { return mesh.FindNearestPoint(p, d, agent.AreaMask()); },
        [] { return 1.0f / 60.0f; }, random);
    // The wander area ends at x 6, short of the fence, which begins at 6.8.
    fsm.Init({{0, 0}, {6, 10}}, &feed);
    fsm.SetFeedTimeState(true);
    // Fifteen seconds of steps, with the same 1/60 s for the state machine's clock and the crowd.
    for (int i = 0; i < 60 * 15; ++i) {
        fsm.Tick();
        crowd.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(fsm.State(), EAnimalState::MoveToFeed);
    // The agent has stopped, yet the state is still MoveToFeed: the real counterpart of the fake
    // that stopped one unit short.
    EXPECT_TRUE(mover.IsDesiredStopped());
    EXPECT_FLOAT_EQ(agent.Radius(), AnimalMover::kNearRadius);
    const glm::vec3 at = agent.Position();
    // The inside of the fence, wall to wall; the agent must not have slipped through.
    EXPECT_FALSE(at.x > 7.2f && at.x < 9.6f && at.z > 2.4f && at.z < 7.6f) << at.x << ", " << at.z;
    EXPECT_GT(glm::length(at - feed.Position()), 2.0f);
    engine::Log::SetConsole(true);
}

TEST(AnimalMoverTests, ReachableFeedPointIsEatenAtAndTheWalkSpeedFollowsTheAgent) {
    engine::NavGeometry g;
    g.AddGround({0, 0, 0}, {10, 0, 10});
    engine::NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g));
    engine::NavCrowd crowd(mesh);
    engine::NavAgent agent(crowd, {2, 0, 2});
    auto config = Config();
    AnimalMover mover(agent, config);
    mover.Initialize();
    engine::Animator anim;
    // The state machine's three plays need states of these names in the animator.
    for (const char* st : {"Idle", "Walk", "Eat"}) anim.AddState(st);
    AnimalAnimator animator(anim, agent, config);
    engine::testing::FramePump pump;
    engine::Transform& feed = pump.TestScene().CreateGameObject("Feed").GetTransform();
    feed.SetPosition({6, 0, 6});
    engine::Random random{3};
    AnimalFSM fsm(
        mover, animator, config,
        [&](const glm::vec3& p, float d) { return mesh.FindNearestPoint(p, d, agent.AreaMask()); },
        [] { return 1.0f / 60.0f; }, random);
    fsm.Init({{0, 0}, {10, 10}}, &feed);
    fsm.SetFeedTimeState(true);
    float maxWalkSpeed = 0;
    // The way is about 5.7 units, some 4 s at speed 1.5, so ten seconds is ample. The loop stops
    // at the first Eat.
    for (int i = 0; i < 60 * 10 && fsm.State() != EAnimalState::Eat; ++i) {
        fsm.Tick();
        animator.Tick();
        crowd.Update(1.0f / 60.0f);
        anim.Update(1.0f / 60.0f);
        // The peak is kept because the agent slows down again before it eats.
        maxWalkSpeed = std::max(maxWalkSpeed, anim.GetFloat("WalkSpeed"));
    }
    EXPECT_EQ(fsm.State(), EAnimalState::Eat);
    EXPECT_LT(glm::length(agent.Position() - glm::vec3(6, 0, 6)), 0.15f);
    // Agent speed times the configured factor: 1.5 * 0.5 = 0.75.
    EXPECT_NEAR(maxWalkSpeed, 1.5f * 0.5f, 0.05f);
    EXPECT_EQ(anim.CurrentState(), "Eat");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(FarmNavGeometryTests, ShippedPlatformWalksAroundEveryBuilding) {
    const FarmLayout layout = FarmLayout::Load();
    // An empty layout would let the loop below pass without checking anything.
    ASSERT_FALSE(layout.Buildings.empty());
    engine::NavMesh mesh;
    ASSERT_TRUE(mesh.Build(FarmNavGeometry(layout)));
    for (const auto& b : layout.Buildings)
        EXPECT_FALSE(mesh.FindNearestPoint(b.Position, 0.5f)) << static_cast<int>(b.Type);
    // The opposite check: the bridge must stay walkable, so a mesh with too much cut away fails
    // too.
    EXPECT_TRUE(mesh.FindNearestPoint(layout.Bridge.Center + glm::vec3(0, 0.2f, 0), 0.5f));
}

}  // namespace
}  // namespace game
