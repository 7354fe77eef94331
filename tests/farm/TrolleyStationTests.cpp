/*
 * Checks the trolley station's zone test, the zone maths beneath it and the reading of station
 * layouts. The zone cases build a station object in a test scene and ask its TrolleyBuilding about
 * ground points, while the turned box goes straight to TrolleyZoneMath with a matrix. The layout
 * tests read the shipped data, then hand small JSON texts to TrolleyLayout::Parse to show that a
 * bad record or value costs only itself. Ground points are two-component vectors whose y holds the
 * world z.
 */
#include "farm/trolley/TrolleyBuilding.h"
#include "farm/trolley/TrolleyLayout.h"
#include "farm/trolley/TrolleyPrefab.h"
#include "farm/trolley/TrolleyZoneMath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace game {
namespace {

// JunctionPoint is an index into IslandTrack: point 2 is {0, 0, 30}, which is also where
// PlatformTrack begins. Keep the two in step when changing either track.
TrolleyLayout::Station AStation() {
    TrolleyLayout::Station s;
    s.Center = {10, 1, 20};
    s.Size = {4, 2, 3};
    s.IslandTrack = {{10, 0, 22}, {10, 0, 30}, {0, 0, 30}};
    s.PlatformTrack = {{0, 0, 30}, {0, 0, 20}};
    s.JunctionPoint = 2;
    return s;
}

struct ZoneCase {
    const char* name;
    glm::vec2 point;
    float distance;
    bool inside;
};

class StationZone : public ::testing::TestWithParam<ZoneCase> {};

// The box spans x 8..12 and z 18.5..21.5.
TEST_P(StationZone, PointsCountWithinTheBoxOrCloserThanTheDistance) {
    engine::testing::FramePump pump;
    auto& station = TrolleyPrefab::Build(pump.TestScene(), AStation());
    auto* building = station.GetComponent<TrolleyBuilding>();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->IsPointInsideZone(GetParam().point, GetParam().distance), GetParam().inside);
}

// The edge itself counts at distance 0, but the reach beyond the box is strict: x = 14 lies
// exactly 2 outside and fails. Corners measure straight-line distance: 1.4 out on both axes gives
// 1.96 + 1.96 = 3.92, under 2 squared, while 1.5 gives 4.5, over it.
INSTANTIATE_TEST_SUITE_P(Points, StationZone,
                         ::testing::Values(ZoneCase{"Centre", {10, 20}, 0, true},
                                           ZoneCase{"OnTheEdge", {12, 20}, 0, true},
                                           ZoneCase{"JustOutside", {12.01f, 20}, 0, false},
                                           ZoneCase{"WithinTwoOutside", {13.99f, 20}, 2, true},
                                           ZoneCase{"ExactlyTwoOutside", {14, 20}, 2, false},
                                           ZoneCase{"CornerWithinTwo", {13.4f, 22.9f}, 2, true},
                                           ZoneCase{"CornerBeyondTwo", {13.5f, 23.0f}, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StationZoneMath, ATurnedBoxIsTestedInItsOwnFrame) {
    // A 4 x 2 box turned a quarter about y: 2 wide along x and 4 along z.
    const glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    const TrolleyZoneMath box(m, glm::vec3(0), glm::vec3(4, 2, 2));
    EXPECT_EQ(box.SquaredDistance({0.9f, 1.9f}, 0), 0.0f);
    // This point would fit the unturned box, whose x runs to 2, but lies 0.9 outside the turned
    // one, whose x stops at 1.
    EXPECT_GT(box.SquaredDistance({1.9f, 0.0f}, 0), 0.0f);
    EXPECT_NEAR(box.GroundMin().x, -1.0f, 1e-5f);
    EXPECT_NEAR(box.GroundMax().y, 2.0f, 1e-5f);
}

TEST(TrolleyLayoutTest, TheShippedLayoutHasAStationForEveryIsland) {
    const TrolleyLayout layout = TrolleyLayout::Load();
    for (int i = 1; i <= 8; ++i) {
        auto it = layout.Stations.find("Island" + std::to_string(i));
        // Must be an ASSERT: the next line dereferences the iterator.
        ASSERT_NE(it, layout.Stations.end()) << i;
        const auto& s = it->second;
        // The platform track starts where the island track joins it.
        EXPECT_EQ(s.IslandTrack[static_cast<size_t>(s.JunctionPoint)], s.PlatformTrack.front()) << i;
    }
    EXPECT_FALSE(layout.Values.coinsAmounts.empty());
}

struct BadCase {
    const char* name;
    // JSON text pasted in as the value of the "Bad" key, so it need not be an object.
    const char* station;
};

class TrolleyLayoutBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(TrolleyLayoutBad, AStationThatDoesNotReadIsLeftOutAndTheRestStands) {
    engine::Log::SetConsole(false);
    const std::string good =
        R"("Good": {"Center": [0, 1, 0], "Size": [4, 2, 3], "IslandTrack": [[0, 0, 0], [0, 0, 5]],
                    "PlatformTrack": [[0, 0, 5], [0, 0, 9]], "JunctionPoint": 1})";
    // Both records share one text, so a parser that gave up on the whole file would lose "Good" as
    // well.
    const std::string text =
        std::string(R"({"Format": 1, "Stations": {)") + good + ", \"Bad\": " + GetParam().station + "}}";
    const TrolleyLayout layout = TrolleyLayout::Parse(text, "trolley.json");
    engine::Log::SetConsole(true);
    EXPECT_EQ(layout.Stations.count("Good"), 1u);
    EXPECT_EQ(layout.Stations.count("Bad"), 0u);
}

// A two-point track has indices 0 and 1, so a JunctionPoint of 2 falls just past its end.
INSTANTIATE_TEST_SUITE_P(
    Records, TrolleyLayoutBad,
    ::testing::Values(
        BadCase{"NotAnObject", "3"},
        BadCase{"OnePointTrack", R"({"Center": [0,1,0], "Size": [4,2,3], "IslandTrack": [[0,0,0]],
                 "PlatformTrack": [[0,0,5],[0,0,9]], "JunctionPoint": 0})"},
        BadCase{"JunctionOffTheTrack", R"({"Center": [0,1,0], "Size": [4,2,3], "IslandTrack": [[0,0,0],[0,0,5]],
                 "PlatformTrack": [[0,0,5],[0,0,9]], "JunctionPoint": 2})"},
        BadCase{"StartBeyondTheEnd", R"({"Center": [0,1,0], "Size": [4,2,3], "IslandTrack": [[0,0,0],[0,0,5]],
                 "PlatformTrack": [[0,0,5],[0,0,9]], "JunctionPoint": 1, "StartProgress": 1.5})"},
        BadCase{"NoSize", R"({"Center": [0,1,0], "IslandTrack": [[0,0,0],[0,0,5]],
                 "PlatformTrack": [[0,0,5],[0,0,9]], "JunctionPoint": 1})"}),
    [](const auto& info) { return std::string(info.param.name); });

// One negative amount rejects the whole list: the valid 5 before it is not kept either.
TEST(TrolleyLayoutTest, ValuesThatDoNotReadKeepTheDefaults) {
    engine::Log::SetConsole(false);
    const TrolleyLayout layout =
        TrolleyLayout::Parse(R"({"Stations": {}, "Values": {"CoinsAmounts": [5, -1]}})", "trolley.json");
    engine::Log::SetConsole(true);
    EXPECT_EQ(layout.Values.coinsAmounts, TrolleyStationValues{}.coinsAmounts);
}

}  // namespace
}  // namespace game
