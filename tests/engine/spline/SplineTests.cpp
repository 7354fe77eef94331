/*
 * Checks curves addressed by percent of arc length, from 0 to 1, and a follower that moves its
 * object along them at a speed in units per second. Most tests use a straight track of length 10,
 * where one unit is 0.1 of progress and x equals the distance travelled. Nodes tie points of one
 * or more splines together; the follower reports those it passes through OnNode, and a handler may
 * move it to another track. Some tests run whole frames through the pump, others call Advance with
 * a time step directly.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

using namespace engine;
using namespace engine::spline;

namespace {

// Ten units along x, a point every unit.
std::vector<glm::vec3> StraightPoints(int count = 11) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i) points.emplace_back(static_cast<float>(i), 0.f, 0.f);
    return points;
}

// The pump supplies the scene in which followers are created, so a reference from MakeFollower
// must not outlive the fixture.
class SplineFollowerTest : public ::testing::Test {
protected:
    SplineFollower& MakeFollower() {
        return pump.TestScene().CreateGameObject("Follower").AddComponent<SplineFollower>();
    }
    engine::testing::FramePump pump;
};

// Point 3 lies 3 units along a length of 10, hence 0.3; a quarter of the way is x 2.5.
TEST(SplineTest, StraightTrackHasItsChordLengthAndEvenPercents) {
    Spline s(StraightPoints());
    EXPECT_NEAR(s.Length(), 10.0, 1e-4);
    EXPECT_NEAR(s.PointPercent(3), 0.3, 1e-5);
    EXPECT_NEAR(s.EvaluatePosition(0.25).x, 2.5f, 1e-3);
    EXPECT_NEAR(s.EvaluatePosition(1.0).x, 10.f, 1e-6);
    EXPECT_NEAR(s.EvaluateDirection(0.5).x, 1.f, 1e-4);
}

// Takes each point's percent back through EvaluatePosition, so the two mappings must agree, here
// on a curve with uneven gaps and turns.
TEST(SplineTest, CurvePassesThroughEveryAuthoredPoint) {
    Spline s({{0, 0, 0}, {4, 0, 1}, {5, 0, 6}, {0.2f, 0, 6.1f}, {-3, 0, 2}});
    for (int i = 0; i < s.PointCount(); ++i)
        EXPECT_LT(glm::distance(s.EvaluatePosition(s.PointPercent(i)), s.Points()[i]), 1e-3f) << "point " << i;
}

TEST(SplineTest, ArcLengthTableGivesEvenSpacingOnUnevenPoints) {
    // Points crowded at one end: equal steps of percent still cover equal distances.
    Spline s({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {10, 0, 0}});
    // With percent split evenly by point instead of by length, 0.5 would fall in the middle
    // segment, between x 0.5 and 1, and not at x 5.
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(s.EvaluatePosition(i / 10.0).x, i * 1.0f, 0.05f) << "step " << i;
}

TEST(SplineTest, CentripetalCurveDoesNotOvershootTightCorners) {
    // A uniform Catmull-Rom loops past the corner here; the centripetal one stays within the box.
    Spline s({{0, 0, 0}, {10, 0, 0}, {10.2f, 0, 0.2f}, {10.2f, 0, 10}});
    // Samples 201 places. The corner reaches x 10.2 and z 0, so both limits leave 0.3 of slack.
    for (int i = 0; i <= 200; ++i) {
        const glm::vec3 p = s.EvaluatePosition(i / 200.0);
        EXPECT_LT(p.x, 10.5f);
        EXPECT_GT(p.z, -0.3f);
    }
}

// 30 frames of 0.05 s at speed 2 cover 3 units, which is 0.3 of the track.
TEST_F(SplineFollowerTest, MovesSpeedTimesDtOnAStraightTrack) {
    Spline s(StraightPoints());
    auto& f = MakeFollower();
    f.SetTrack(&s, 0);
    f.SetSpeed(2.0f);
    pump.Pump(30, 0.05);  // 1.5 s
    EXPECT_NEAR(f.Progress(), 0.3, 1e-4);
    EXPECT_NEAR(f.GetTransform().Position().x, 3.f, 1e-3);
}

TEST_F(SplineFollowerTest, StopsAtTheEndOfTheTrack) {
    Spline s(StraightPoints());
    auto& f = MakeFollower();
    f.SetTrack(&s, 0.9);
    f.SetSpeed(5.0f);
    // Asks for 50 units with only 1 left, so progress must clamp to exactly 1.
    f.Advance(10.0);
    EXPECT_DOUBLE_EQ(f.Progress(), 1.0);
    EXPECT_NEAR(f.GetTransform().Position().x, 10.f, 1e-4);
}

// Each Advance that passes nodes raises one event listing all of them in travel order; a step that
// passes none raises no event.
TEST_F(SplineFollowerTest, ReportsEveryNodePassedInOneLargeStepInOrder) {
    Spline s(StraightPoints());
    SplineNode a, b, c;
    a.AddConnection(s, 2);
    b.AddConnection(s, 5);
    c.AddConnection(s, 9);
    auto& f = MakeFollower();
    f.SetTrack(&s, 0);
    f.SetSpeed(1.0f);
    std::vector<std::vector<int>> events;
    auto subscription = f.OnNode().Subscribe([&](const std::vector<PassedNode>& passed) {
        std::vector<int> points;
        for (const auto& p : passed) points.push_back(p.pointIndex);
        events.push_back(points);
    });
    // The three steps run from 0 to 6, on to 6.5, and then to the end at 10.
    f.Advance(6.0);   // over points 2 and 5
    f.Advance(0.5);   // none
    f.Advance(10.0);  // point 9, then the end
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (std::vector<int>{2, 5}));
    EXPECT_EQ(events[1], (std::vector<int>{9}));
}

// A node counts in the step that lands on it, here 0 to 4, and not again when the next step leaves
// it. The node at the starting point is not counted, because the follower never travels to it.
TEST_F(SplineFollowerTest, ANodeExactlyReachedIsPassedOnceAndTheStartNodeNever) {
    Spline s(StraightPoints());
    SplineNode start, mid;
    start.AddConnection(s, 0);
    mid.AddConnection(s, 4);
    auto& f = MakeFollower();
    f.SetTrack(&s, 0);
    f.SetSpeed(1.0f);
    int events = 0;
    auto subscription = f.OnNode().Subscribe([&](const std::vector<PassedNode>&) { ++events; });
    f.Advance(4.0);
    EXPECT_EQ(events, 1);
    f.Advance(1.0);
    EXPECT_EQ(events, 1);
}

// The handler changes track in the middle of a step. The junction is reached after 5 of the 6
// units, and the last unit is not carried over, so progress on the platform is exactly 0.
TEST_F(SplineFollowerTest, SwitchesOntoTheJoinedTrackAtTheJunction) {
    Spline island(StraightPoints());
    Spline platform({{5, 0, 0}, {5, 0, 5}, {5, 0, 10}});
    SplineNode junction;
    junction.AddConnection(island, 5);
    junction.AddConnection(platform, 0);
    auto& f = MakeFollower();
    f.SetTrack(&island, 0);
    f.SetSpeed(1.0f);
    auto subscription = f.OnNode().Subscribe([&](const std::vector<PassedNode>& passed) {
        const auto& connections = passed.front().node->Connections();
        // On failure this leaves only the handler, not the test, which is why the track is checked
        // again afterwards.
        ASSERT_EQ(connections.size(), 2u);
        // The connection that is not where we are is where we go.
        const NodeConnection here{passed.front().spline, passed.front().pointIndex};
        const NodeConnection next = connections[0] == here ? connections[1] : connections[0];
        f.SetTrack(next.spline, 0);
    });
    f.Advance(6.0);
    EXPECT_EQ(f.Track(), &platform);
    EXPECT_DOUBLE_EQ(f.Progress(), 0.0);
    // 5 units along a platform of length 10 give 0.5, and the platform runs along z.
    f.Advance(5.0);
    EXPECT_NEAR(f.Progress(), 0.5, 1e-4);
    EXPECT_NEAR(f.GetTransform().Position().z, 5.f, 1e-3);
}

TEST_F(SplineFollowerTest, AHandlerCanStopTheFollowerAtAnEndOffset) {
    Spline s(StraightPoints());
    auto& f = MakeFollower();
    f.SetTrack(&s, 0);
    f.SetSpeed(3.0f);
    const double endOffset = 0.8;
    int frames = 0;
    // The frame limit ends the loop if the follower never reaches the offset.
    while (f.Speed() != 0 && frames < 1000) {
        pump.Pump(1, 0.1);
        if (f.Progress() >= endOffset) f.SetSpeed(0);
        ++frames;
    }
    EXPECT_GE(f.Progress(), endOffset);
    // One frame covers 0.3 units, or 0.03 of the track, so stopping between frames overshoots by
    // at most that much. 27 frames give 0.81.
    EXPECT_LT(f.Progress(), endOffset + 0.031);
    const double stopped = f.Progress();
    pump.Pump(10, 0.1);
    EXPECT_DOUBLE_EQ(f.Progress(), stopped);
}

TEST_F(SplineFollowerTest, ANodeGoneWithItsTrackIsNotReportedLater) {
    auto s = std::make_unique<Spline>(StraightPoints());
    Spline other(StraightPoints());
    SplineNode node;
    node.AddConnection(*s, 3);
    node.AddConnection(other, 3);
    // Destroying a spline must remove its connections from the nodes, which would otherwise keep a
    // dangling pointer. The connection to the other spline stays.
    s.reset();
    ASSERT_EQ(node.Connections().size(), 1u);
    EXPECT_EQ(node.Connections()[0].spline, &other);
}

}  // namespace
