#include "engine/core/Log.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

namespace {

using engine::NavAgent;
using engine::NavAgentSettings;
using engine::NavCrowd;
using engine::NavGeometry;
using engine::NavMesh;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A 20 x 20 field with a wall across the middle (a gap at the far end), and a separate pad on the
// side that no path reaches. Area 1 is a strip along the near edge.
NavGeometry Field() {
    NavGeometry g;
    g.AddGround({0, 0, 0}, {20, 0, 20});
    g.AddObstacleBox({8, 1, 10}, {8, 1, 0.5f});  // x 0..16 at z = 10; gap x 16..20
    g.AddGround({30, 0, 0}, {34, 0, 4});         // unreachable island
    return g;
}

NavGeometry TwoAreas() {
    NavGeometry g;
    g.AddGround({0, 0, 0}, {10, 0, 4}, 0);
    g.AddGround({0, 0, 4}, {10, 0, 8}, 1);
    return g;
}

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        ASSERT_TRUE(mesh.Build(Field()));
    }
    void TearDown() override { engine::Log::SetConsole(true); }
    void Run(NavCrowd& crowd, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) crowd.Update(1.0f / 60.0f);
    }
    NavMesh mesh;
};

TEST_F(NavTest, BuildsPolygonsAndFindsNearestPointsOnlyWithinTheDistance) {
    EXPECT_GT(mesh.PolygonCount(), 0);
    auto onGround = mesh.FindNearestPoint({5, 0.5f, 5}, 1.0f);
    ASSERT_TRUE(onGround);
    EXPECT_NEAR(onGround->x, 5, 0.01f);
    EXPECT_NEAR(onGround->z, 5, 0.01f);
    EXPECT_NEAR(onGround->y, 0, 0.01f);  // on the ground, not a cell above it
    // Inside the wall: the nearest walkable point lies beyond the wall's half-thickness plus the
    // agent radius.
    EXPECT_FALSE(mesh.FindNearestPoint({8, 0, 10}, 0.3f));
    auto besideWall = mesh.FindNearestPoint({8, 0, 10}, 2.0f);
    ASSERT_TRUE(besideWall);
    EXPECT_GE(std::abs(besideWall->z - 10), 0.5f);
    EXPECT_FALSE(mesh.FindNearestPoint({25, 0, 10}, 2.0f));
}

TEST_F(NavTest, EmptyGeometryBuildsNothingAndQueriesFindNothing) {
    NavMesh empty;
    EXPECT_FALSE(empty.Build(NavGeometry{}));
    EXPECT_FALSE(empty.IsBuilt());
    EXPECT_FALSE(empty.FindNearestPoint({0, 0, 0}, 100.0f));
}

TEST_F(NavTest, AreaMaskLimitsQueriesAndAgents) {
    NavMesh two;
    ASSERT_TRUE(two.Build(TwoAreas()));
    EXPECT_TRUE(two.FindNearestPoint({5, 0, 6}, 0.5f, 1u << 1));
    EXPECT_FALSE(two.FindNearestPoint({5, 0, 6}, 0.5f, 1u << 0));
    NavCrowd crowd(two);
    NavAgentSettings s;
    s.radius = 0.2f;
    s.areaMask = 1u << 0;
    NavAgent agent(crowd, {2, 0, 2}, s);
    ASSERT_TRUE(agent.IsOnMesh());
    ASSERT_TRUE(agent.SetDestination({8, 0, 7}));
    Run(crowd, 10);
    // It stops at the edge of its own area, short of the destination.
    EXPECT_TRUE(agent.HasArrived());
    EXPECT_LT(agent.Position().z, 4.2f);
    EXPECT_EQ(agent.DesiredVelocity(), glm::vec3(0.0f));
}

TEST_F(NavTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    NavCrowd crowd(mesh);
    NavAgentSettings s;
    s.speed = 4;
    s.acceleration = 20;
    s.radius = 0.3f;
    s.stoppingDistance = 0.5f;
    NavAgent agent(crowd, {2, 0, 5}, s);
    ASSERT_TRUE(agent.SetDestination({2, 0, 15}));
    crowd.Update(1.0f / 60.0f);
    EXPECT_GT(glm::length(agent.DesiredVelocity()), 0.0f);
    float furthestX = 0;
    for (int i = 0; i < 60 * 20 && !agent.HasArrived(); ++i) {
        crowd.Update(1.0f / 60.0f);
        furthestX = std::max(furthestX, agent.Position().x);
        EXPECT_LE(glm::length(agent.Velocity()), s.speed + 0.01f);
    }
    ASSERT_TRUE(agent.HasArrived());
    EXPECT_GT(furthestX, 15.5f);  // through the gap
    EXPECT_LE(Flat(agent.Position(), {2, 0, 15}), 0.5f + 0.1f);
    EXPECT_EQ(agent.DesiredVelocity(), glm::vec3(0.0f));
    Run(crowd, 2);
    EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
}

TEST_F(NavTest, AccelerationRampsTheSpeedUp) {
    NavCrowd crowd(mesh);
    NavAgentSettings s;
    s.speed = 4;
    s.acceleration = 2;
    NavAgent agent(crowd, {2, 0, 2}, s);
    agent.SetDestination({18, 0, 2});
    Run(crowd, 0.5f);
    EXPECT_NEAR(glm::length(agent.Velocity()), 1.0f, 0.25f);
}

TEST_F(NavTest, UnreachableDestinationStopsAtTheNearestReachablePoint) {
    NavCrowd crowd(mesh);
    NavAgentSettings s;
    s.radius = 0.2f;
    s.stoppingDistance = 0.1f;
    NavAgent agent(crowd, {18, 0, 2}, s);
    ASSERT_TRUE(agent.SetDestination({31, 0, 2}));  // on the island nobody reaches
    Run(crowd, 15);
    ASSERT_TRUE(agent.HasArrived());
    EXPECT_EQ(agent.DesiredVelocity(), glm::vec3(0.0f));
    EXPECT_GT(agent.Position().x, 19.0f);  // at the field's edge nearest the island
    EXPECT_LT(agent.Position().x, 20.0f);
}

TEST_F(NavTest, DestinationWithinStoppingDistanceNeverMoves) {
    NavCrowd crowd(mesh);
    NavAgentSettings s;
    s.stoppingDistance = 1.0f;
    NavAgent agent(crowd, {5, 0, 5}, s);
    agent.SetDestination({5.5f, 0, 5});
    crowd.Update(1.0f / 60.0f);
    EXPECT_TRUE(agent.HasArrived());
    EXPECT_EQ(agent.DesiredVelocity(), glm::vec3(0.0f));
    EXPECT_LT(Flat(agent.Position(), {5, 0, 5}), 0.05f);
    EXPECT_NEAR(agent.Position().y, 0.0f, 0.02f);  // on the ground, as the mesh query answers
}

TEST_F(NavTest, StoppingDistanceAndRadiusChangeWhileWalking) {
    NavCrowd crowd(mesh);
    NavAgent agent(crowd, {2, 0, 2});
    agent.SetDestination({10, 0, 2});
    agent.SetStoppingDistance(3.0f);
    agent.SetRadius(0.01f);
    EXPECT_FLOAT_EQ(agent.Radius(), 0.01f);
    Run(crowd, 6);
    ASSERT_TRUE(agent.HasArrived());
    EXPECT_NEAR(Flat(agent.Position(), {10, 0, 2}), 3.0f, 0.3f);
}

TEST_F(NavTest, AgentOffTheMeshNeverMoves) {
    NavCrowd crowd(mesh);
    NavAgent agent(crowd, {100, 0, 100});
    EXPECT_FALSE(agent.IsOnMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    Run(crowd, 1);
    EXPECT_EQ(agent.Position(), glm::vec3(100, 0, 100));
    EXPECT_EQ(crowd.AgentCount(), 0);
}

TEST_F(NavTest, TwoAgentsAtOneDestinationKeepApart) {
    NavCrowd crowd(mesh);
    NavAgentSettings s;
    s.radius = 0.4f;
    s.stoppingDistance = 0.1f;
    NavAgent a(crowd, {2, 0, 2}, s), b(crowd, {2, 0, 4}, s);
    a.SetDestination({6, 0, 3});
    b.SetDestination({6, 0, 3});
    Run(crowd, 8);
    EXPECT_GT(Flat(a.Position(), b.Position()), 0.5f);
    EXPECT_EQ(crowd.AgentCount(), 2);
}

// Two crowds get the same agents and orders; the second is nudged every frame (a bystander on the
// far pad, which never walks, has its speed set to what it is), so it never rests. Resting must change nothing: every
// position and velocity stays the same to the last bit, through arrivals, pushes apart, a new walk after a rest and a
// warp.
TEST_F(NavTest, ARestingCrowdSkipsItsUpdatesAndMovesExactlyAsOneThatNeverRests) {
    NavCrowd resting(mesh), busy(mesh);
    NavAgentSettings s;
    s.radius = 0.4f;
    s.stoppingDistance = 0.2f;
    auto agents = [&](NavCrowd& crowd) {
        std::vector<std::unique_ptr<NavAgent>> list;
        for (glm::vec3 p :
             {glm::vec3(2, 0, 2), glm::vec3(2.3f, 0, 2.2f), glm::vec3(15.8f, 0, 9.1f), glm::vec3(32, 0, 2)})
            list.push_back(std::make_unique<NavAgent>(crowd, p, s));
        return list;
    };
    auto r = agents(resting), b = agents(busy);
    int restingFrames = 0, busyRestingFrames = 0;
    for (int frame = 0; frame < 60 * 26; ++frame) {
        for (auto* list : {&r, &b}) {
            auto& a = *list;
            if (frame == 60 * 4) a[0]->SetDestination({12, 0, 15});  // round the wall, after a rest
            if (frame == 60 * 5) a[1]->SetDestination({5, 0, 5});
            if (frame == 60 * 6) a[1]->ResetPath();  // stopped short
            if (frame == 60 * 12) a[2]->Warp({4, 0, 4});
            if (frame == 60 * 13) a[2]->SetDestination({18, 0, 18});
        }
        b[3]->SetSpeed(b[3]->Speed());
        restingFrames += resting.IsAtRest() ? 1 : 0;
        busyRestingFrames += busy.IsAtRest() ? 1 : 0;
        resting.Update(1.0f / 60.0f);
        busy.Update(1.0f / 60.0f);
        for (size_t i = 0; i < r.size(); ++i) {
            ASSERT_EQ(r[i]->Position(), b[i]->Position()) << "agent " << i << ", frame " << frame;
            ASSERT_EQ(r[i]->Velocity(), b[i]->Velocity()) << "agent " << i << ", frame " << frame;
            ASSERT_EQ(r[i]->HasArrived(), b[i]->HasArrived()) << "agent " << i << ", frame " << frame;
        }
    }
    EXPECT_EQ(busyRestingFrames, 0);
    EXPECT_GT(restingFrames, 60 * 5);  // the pair pushed apart, then the walks, come to rest
    EXPECT_TRUE(r[0]->HasArrived());
    EXPECT_TRUE(r[2]->HasArrived());
}

// Agents that arrived stand with no desired speed and skip Detour's avoidance: a crowd that skips
// it moves every agent exactly as one that samples everyone, while walkers pass close by the
// standing ones, push them, stand beside a wall and set off again.
TEST_F(NavTest, StandingAgentsSkipTheAvoidanceAndMoveExactlyAsIfTheyDidNot) {
    NavCrowd skipping(mesh), sampling(mesh);
    sampling.SetSkipsStandingAvoidance(false);
    NavAgentSettings s;
    s.radius = 0.4f;
    s.stoppingDistance = 0.2f;
    auto agents = [&](NavCrowd& crowd) {
        std::vector<std::unique_ptr<NavAgent>> list;
        for (glm::vec3 p : {glm::vec3(2, 0, 2), glm::vec3(3, 0, 2), glm::vec3(2.5f, 0, 6), glm::vec3(10, 0, 9.2f)})
            list.push_back(std::make_unique<NavAgent>(crowd, p, s));
        return list;
    };
    auto k = agents(skipping), m = agents(sampling);
    for (int frame = 0; frame < 60 * 22; ++frame) {
        for (auto* list : {&k, &m}) {
            auto& a = *list;
            if (frame == 10) a[0]->SetDestination({2.5f, 0, 4});  // the two stand side by side
            if (frame == 12) a[1]->SetDestination({3.3f, 0, 4});
            if (frame == 60 * 3) a[2]->SetDestination({2.9f, 0, 1});   // through the gap between them
            if (frame == 60 * 3) a[3]->SetDestination({10, 0, 9.4f});  // against the wall
            if (frame == 60 * 8) a[2]->SetDestination({2.9f, 0, 7});   // and back
            if (frame == 60 * 12) a[0]->SetDestination({8, 0, 2});     // off again
            if (frame == 60 * 13) a[3]->SetSpeed(2.0f);
            // Stopped short while walking: it keeps a desired speed, so it still dodges a walker.
            if (frame == 60 * 14) a[1]->SetDestination({8, 0, 6});
            if (frame == 60 * 14 + 40) a[1]->ResetPath();
            if (frame == 60 * 16) a[2]->SetDestination(2.0f * a[1]->Position() - a[2]->Position());  // through it
        }
        skipping.Update(1.0f / 60.0f);
        sampling.Update(1.0f / 60.0f);
        for (size_t i = 0; i < k.size(); ++i) {
            ASSERT_EQ(k[i]->Position(), m[i]->Position()) << "agent " << i << ", frame " << frame;
            ASSERT_EQ(k[i]->Velocity(), m[i]->Velocity()) << "agent " << i << ", frame " << frame;
            ASSERT_EQ(k[i]->DesiredVelocity(), m[i]->DesiredVelocity()) << "agent " << i << ", frame " << frame;
            ASSERT_EQ(k[i]->HasArrived(), m[i]->HasArrived()) << "agent " << i << ", frame " << frame;
        }
        ASSERT_EQ(skipping.IsAtRest(), sampling.IsAtRest()) << "frame " << frame;
    }
    EXPECT_TRUE(k[0]->HasArrived());
    EXPECT_FALSE(k[1]->HasArrived());
}

}  // namespace
