/*
 * Checks the order and number of cells that the grid walkers visit, and how a turned or mirrored
 * local frame maps to world cells. The walker tests mostly gather a range into a list and compare
 * it with the expected cells in order. The frame tests turn or mirror a rectangle and then check
 * its axes, origin and bounds, or convert points there and back. It is plain integer arithmetic,
 * with no state shared between tests.
 */
#include "world/grid/LocalMap.h"
#include "world/grid/PerimeterIterator.h"
#include "world/grid/RectIterator.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace game {
namespace {

using V = glm::ivec2;

// Keeps the order and any repeats, so comparing lists also catches a cell visited twice or too
// late.
template <typename Range>
std::vector<V> Collect(const Range& range) {
    std::vector<V> out;
    for (V p : range) out.push_back(p);
    return out;
}

TEST(RectIterator, WalksRowsFromTheBottomWithXFastest) {
    EXPECT_EQ(Collect(RectIteratorExt::Iterate(RectInt(5, 7, 3, 2))),
              (std::vector<V>{{5, 7}, {6, 7}, {7, 7}, {5, 8}, {6, 8}, {7, 8}}));
}

TEST(RectIterator, StartsBeforeTheFirstCellAndRestartsThere) {
    RectIterator it(RectInt(2, 3, 2, 2));
    // Before the first MoveNext the iterator stands one cell left of the start, at 2 - 1 = 1, so
    // Current is not yet a cell of the rectangle.
    EXPECT_EQ(it.Current(), V(1, 3));
    ASSERT_TRUE(it.MoveNext());
    ASSERT_TRUE(it.MoveNext());
    EXPECT_EQ(it.Current(), V(3, 3));
    it.Reset();
    EXPECT_EQ(it.Current(), V(1, 3));
    ASSERT_TRUE(it.MoveNext());
    EXPECT_EQ(it.Current(), V(2, 3));
}

TEST(RectIterator, EmptyRectangleYieldsNoCell) {
    // A negative width must end the walk at once, just like a zero one.
    for (RectInt r : {RectInt(0, 0, 0, 3), RectInt(0, 0, 3, 0), RectInt(0, 0, 0, 0), RectInt(1, 1, -2, 2)})
        EXPECT_TRUE(Collect(RectIteratorExt::Iterate(r)).empty()) << r.size.x << "x" << r.size.y;
}

// The rectangle covers x 10 to 12 and y 20 to 21. After one turn local x points up and local y
// points left, so local (1, 2) is (12, 20) + (0, 1) + 2 x (-1, 0) = (10, 21). Width and height
// change places.
TEST(LocalMap, QuarterTurnMovesOriginToBottomRight) {
    LocalMap m(RectInt(10, 20, 3, 2));
    m.Rotate_CCW90(1);
    EXPECT_EQ(m.AxisX(), V(0, 1));
    EXPECT_EQ(m.AxisY(), V(-1, 0));
    EXPECT_EQ(m.Local_Size(), V(2, 3));
    EXPECT_EQ(m.World_Zero(), V(12, 20));
    EXPECT_EQ(m.GetWorld(1, 0), V(12, 21));
    EXPECT_EQ(m.GetWorld(0, 1), V(11, 20));
    EXPECT_EQ(m.GetWorld(1, 2), V(10, 21));
}

TEST(LocalMap, TurnsPutOriginOnEachCorner) {
    const RectInt r(10, 20, 3, 2);
    // Counter-clockwise from the bottom left. These are cells inside the rectangle, so the far
    // corner is (12, 21) and not (13, 22).
    const V corners[4] = {{10, 20}, {12, 20}, {12, 21}, {10, 21}};
    for (int k = 0; k < 4; ++k) {
        LocalMap m(r);
        for (int i = 0; i < k; ++i) m.Rotate_CCW90(1);
        EXPECT_EQ(m.World_Zero(), corners[k]) << k;
        EXPECT_EQ(m.Local_MinIN(), V(0, 0)) << k;
    }
}

TEST(LocalMap, ZeroOrNegativeTurnsKeepAFreshFrame) {
    // A negative count is not a clockwise turn; it leaves the fresh frame alone, as zero does.
    for (int times : {0, -1}) {
        LocalMap m(RectInt(4, 5, 3, 2));
        m.Rotate_CCW90(times);
        EXPECT_EQ(m.AxisX(), V(1, 0));
        EXPECT_EQ(m.AxisY(), V(0, 1));
        EXPECT_EQ(m.World_Zero(), V(4, 5));
    }
}

TEST(LocalMap, FourTurnsComeBack) {
    // The sides differ, so a turn that forgot to swap them would show in the final size.
    LocalMap m(RectInt(-3, 8, 5, 2));
    for (int i = 0; i < 4; ++i) m.Rotate_CCW90(1);
    EXPECT_EQ(m.AxisX(), V(1, 0));
    EXPECT_EQ(m.AxisY(), V(0, 1));
    EXPECT_EQ(m.World_Zero(), V(-3, 8));
    EXPECT_EQ(m.Local_Size(), V(5, 2));
}

// Only the axis flips, while the origin stays at world (0, 0). The four cells therefore lie at
// local x -3 to 0, and local -3 is world 3.
TEST(LocalMap, MirrorXLocalKeepsOriginAndNegatesBounds) {
    LocalMap m(RectInt(0, 0, 4, 1));
    m.MirrorX_local();
    EXPECT_EQ(m.World_Zero(), V(0, 0));
    EXPECT_EQ(m.AxisX(), V(-1, 0));
    EXPECT_EQ(m.Local_MinIN().x, -3);
    EXPECT_EQ(m.Local_MaxIN().x, 0);
}

enum class Mirror { None, XLocal, YLocal, XGlobal, YGlobal };
// gtest finds this by its name and argument type, so it must stay in the same namespace as the
// enum. The names are looked up by value and must follow the order of the enumerators.
void PrintTo(Mirror mirror, std::ostream* os) {
    constexpr const char* kNames[] = {"None", "XLocal", "YLocal", "XGlobal", "YGlobal"};
    *os << kNames[static_cast<int>(mirror)];
}

class LocalMapRoundTrip : public ::testing::TestWithParam<std::tuple<int, Mirror>> {};

TEST_P(LocalMapRoundTrip, GetLocalUndoesGetWorld) {
    const auto [turns, mirror] = GetParam();
    LocalMap m(RectInt(-4, 7, 5, 3));
    m.Rotate_CCW90(turns);
    switch (mirror) {
        case Mirror::None:
            break;
        case Mirror::XLocal:
            m.MirrorX_local();
            break;
        case Mirror::YLocal:
            m.MirrorY_local();
            break;
        case Mirror::XGlobal:
            m.MirrorX_global();
            break;
        case Mirror::YGlobal:
            m.MirrorY_global();
            break;
    }
    // These points reach well outside the 5 x 3 rectangle, so the two conversions must undo each
    // other beyond its edges too.
    for (int x = -6; x <= 6; ++x)
        for (int y = -6; y <= 6; ++y) ASSERT_EQ(m.GetLocal(m.GetWorld(V(x, y))), V(x, y)) << x << "," << y;
    // The local rectangle still covers exactly the world rectangle.
    std::set<std::pair<int, int>> seen;
    for (V l : m) {
        const V w = m.GetWorld(l);
        EXPECT_TRUE(RectInt(-4, 7, 5, 3).Contains(w));
        seen.insert({w.x, w.y});
    }
    // 5 x 3 = 15 different cells, each found inside the rectangle, means that none is missing and
    // none is doubled.
    EXPECT_EQ(seen.size(), 15u);
}

// Four turns times five mirrors gives 20 cases. The mirror is applied after the turns.
INSTANTIATE_TEST_SUITE_P(AllTurnsAndMirrors, LocalMapRoundTrip,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(Mirror::None, Mirror::XLocal, Mirror::YLocal,
                                                              Mirror::XGlobal, Mirror::YGlobal)),
                         [](const auto& info) {
                             return engine::testing::CaseName("turns", std::get<0>(info.param),
                                                              ::testing::PrintToString(std::get<1>(info.param)));
                         });

TEST(LocalMap, SubFrameKeepsTheAxesOfItsParent) {
    LocalMap parent(RectInt(0, 0, 4, 3));
    parent.Rotate_CCW90(1);
    // The rectangle is given in the parent's turned coordinates, not in world cells. It starts at
    // the parent's origin, so both frames must agree on the cells they share.
    LocalMap sub(parent, RectInt(0, 0, 2, 1));
    EXPECT_EQ(sub.AxisX(), parent.AxisX());
    EXPECT_EQ(sub.AxisY(), parent.AxisY());
    EXPECT_EQ(sub.Local_MinIN(), V(0, 0));
    EXPECT_EQ(sub.GetWorld(0, 0), parent.GetWorld(0, 0));
    EXPECT_EQ(sub.GetWorld(1, 0), parent.GetWorld(1, 0));
}

TEST(LocalMap, WorldRectOfALocalRect) {
    LocalMap m(RectInt(10, 20, 3, 2));
    m.Rotate_CCW90(2);
    // After two turns the origin is (12, 21) and x runs left, so the local cells 0 and 1 are world
    // x 12 and 11. The result starts at the smaller corner, (11, 21), and keeps a positive size.
    EXPECT_EQ(m.GetWorld(RectInt(0, 0, 2, 1)), RectInt(11, 21, 2, 1));
}

TEST(Perimeter, WalksTheBorderCounterClockwiseEndingOnTheMinCorner) {
    EXPECT_EQ(Collect(Perimeter(RectInt(0, 0, 3, 3))),
              (std::vector<V>{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}));
}

TEST(Perimeter, YieldsEveryBorderCellOnce) {
    for (V size : {V(2, 2), V(4, 2), V(2, 5), V(6, 4)}) {
        const RectInt r({-3, 2}, size);
        std::set<std::pair<int, int>> seen;
        int count = 0;
        for (V p : Perimeter(r)) {
            ++count;
            EXPECT_TRUE(r.Contains(p));
            // max() lies one past the last cell, hence the -1 for the far column and row.
            EXPECT_TRUE(p.x == r.min.x || p.y == r.min.y || p.x == r.max().x - 1 || p.y == r.max().y - 1);
            seen.insert({p.x, p.y});
        }
        // Adding up the four sides counts each corner twice, so 4 is taken off: 6 x 4 gives 12 + 8
        // - 4 = 16.
        EXPECT_EQ(count, 2 * size.x + 2 * size.y - 4);
        EXPECT_EQ(seen.size(), static_cast<size_t>(count));
    }
}

// The side formula fails for a single row or column: 1 x 3 would give 4 cells instead of 3, and 1
// x 1 would give none. These walk straight from the min corner instead of ending on it.
TEST(Perimeter, ThinRectanglesYieldOnlyTheirOwnCellsOnce) {
    EXPECT_EQ(Collect(Perimeter(RectInt(0, 0, 1, 3))), (std::vector<V>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(Collect(Perimeter(RectInt(5, 5, 3, 1))), (std::vector<V>{{5, 5}, {6, 5}, {7, 5}}));
    EXPECT_EQ(Collect(Perimeter(RectInt(2, 2, 1, 1))), (std::vector<V>{{2, 2}}));
    EXPECT_TRUE(Collect(Perimeter(RectInt(0, 0, 0, 4))).empty());
}

}  // namespace
}  // namespace game
