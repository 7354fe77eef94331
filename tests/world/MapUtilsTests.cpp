/*
 * Tests the grid helpers on maps small enough to check by hand: flood fill, neighbour queries,
 * value remapping and trimming. FromRows turns drawn rows into a map with y pointing up, and the
 * tests then read single cells or the map's rectangle. Much of the attention goes to edges, where
 * some helpers skip or substitute cells outside the map and others throw.
 */
#include "world/grid/MapUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace game {
namespace {

using V = glm::ivec2;

// Rows top first, as they read; '#' is 1, '.' is 0.
Map<int> FromRows(std::initializer_list<const char*> rows) {
    const int h = static_cast<int>(rows.size());
    // The first row sets the width, so the rows after it must be at least as long.
    const int w = static_cast<int>(std::string(*rows.begin()).size());
    Map<int> m(V(w, h));
    // Rows are read from the top but y grows upwards, so filling starts at h - 1. For {"#.", ".#"}
    // the ones land at (0, 1) and (1, 0).
    int y = h - 1;
    for (const char* row : rows) {
        for (int x = 0; x < w; ++x) m.Set(x, y, row[x] == '#' ? 1 : 0);
        --y;
    }
    return m;
}

TEST(MapUtils, FloodFillsTheWholeConnectedArea) {
    Map<int> m(3, 3, 1);
    EXPECT_EQ(MapUtils::Flood(m, V(1, 1), 1, 2), 9);
    for (V p : m) EXPECT_EQ(m.Get(p), 2);
}

TEST(MapUtils, FloodFromOutsideOrAnotherValueDoesNothing) {
    Map<int> m(3, 3, 1);
    // A start outside the map returns 0 and does not throw; a start on a cell that doesn't hold
    // the source value also returns 0 and leaves that cell alone.
    EXPECT_EQ(MapUtils::Flood(m, V(5, 5), 1, 2), 0);
    m.Set(0, 0, 3);
    EXPECT_EQ(MapUtils::Flood(m, V(0, 0), 1, 2), 0);
    EXPECT_EQ(m.Get(0, 0), 3);
}

TEST(MapUtils, FloodWithSourceEqualToTargetReturnsAtOnce) {
    Map<int> m(3, 3, 1);
    // With equal values a filled cell would still look unfilled, so the fill could go on visiting
    // it; the early return prevents that.
    EXPECT_EQ(MapUtils::Flood(m, V(1, 1), 1, 1), 0);
}

TEST(MapUtils, FloodStaysFourConnected) {
    Map<int> m = FromRows({"#.", ".#"});
    // The two ones touch only at a corner, so the fill changes one cell and stops.
    EXPECT_EQ(MapUtils::Flood(m, V(0, 1), 1, 5), 1);
    EXPECT_EQ(m.Get(1, 0), 1);
}

TEST(MapUtils, KeepsTheLaterOfTwoLargestIslands) {
    // Islands in row order of their first cells: A (4), B (2), C (4).
    Map<int> m = FromRows({
        "##.....",
        "##....#",
        "......#",
        "##.....",
        "##.....",
    });
    MapUtils::FloodSmallIslands(m, 1, 7);
    // A (bottom left) and B (right) become floodFill; C (top left), the later 4, stays.
    EXPECT_EQ(m.Get(0, 0), 7);
    EXPECT_EQ(m.Get(6, 2), 7);
    EXPECT_EQ(m.Get(0, 4), 1);
    EXPECT_EQ(m.Get(1, 3), 1);
}

// With no island there is no largest one to keep, and the background must not be mistaken for
// land.
TEST(MapUtils, FloodSmallIslandsWithoutLandChangesNothing) {
    Map<int> m(3, 3, 0);
    MapUtils::FloodSmallIslands(m, 1, 7);
    for (V p : m) EXPECT_EQ(m.Get(p), 0);
}

TEST(MapUtils, RectangleNeighboursSkipTheCorners) {
    Map<int> m(5, 5, 0);
    // The rectangle covers 1 to 3 on both axes. (0, 0) meets it at a corner and doesn't count,
    // while (4, 2) lies beside its right edge and does.
    m.Set(0, 0, 1);  // diagonal to the corner of (1, 1, 3, 3)
    EXPECT_FALSE(MapUtils::HasAdjacent(m, RectInt(1, 1, 3, 3), 1));
    m.Set(4, 2, 1);
    EXPECT_TRUE(MapUtils::HasAdjacent(m, RectInt(1, 1, 3, 3), 1));
}

TEST(MapUtils, SafeNeighboursAtTheEdge) {
    Map<int> m(3, 3, 1);
    // The point version skips cells outside the map, so it finds no 0 here. The rectangle version
    // below reads them as 0 and does find one, so the two are not interchangeable at the edge.
    EXPECT_FALSE(MapUtils::HasAdjacentSafe(m, V(0, 0), 0));
    EXPECT_TRUE(MapUtils::HasAdjacentSafe(m, RectInt(0, 0, 2, 2), 0));  // outside reads as 0
    EXPECT_FALSE(MapUtils::HasAdjacentSafe(m, RectInt(1, 1, 1, 1), 0));
    EXPECT_TRUE(MapUtils::HasAdjacentSafe(m, RectInt(0, 0, 3, 3), [](int c) { return c == 0; }));
}

TEST(MapUtils, DiagonalNeighbours) {
    Map<int> m(3, 3, 0);
    m.Set(2, 2, 1);
    EXPECT_FALSE(MapUtils::HasAdjacent(m, V(1, 1), 1));
    EXPECT_TRUE(MapUtils::HasAdjacentD(m, V(1, 1), 1));
    EXPECT_TRUE(MapUtils::HasAdjacentWithD(m, V(1, 1), 1));
    // From the corner only (1, 1) is inside, and it holds 0. The unsafe version throws at the same
    // spot, so its callers must stay off the border.
    EXPECT_FALSE(MapUtils::HasAdjacentDSafe(m, V(0, 0), 1));
    EXPECT_THROW(MapUtils::HasAdjacent(m, V(0, 0), 1), std::out_of_range);
}

TEST(MapUtils, RemapSafeLeavesUnmappedCellsDefault) {
    Map<int> m = FromRows({"#."});
    m.Set(1, 0, 2);
    const std::map<int, int> mapping{{1, 10}};
    Map<int> out = MapUtils::RemapSafe<int>(m, mapping);
    EXPECT_EQ(out.Get(0, 0), 10);
    // The value 2 has no mapping and ends as 0, the default of the new map; Remap throws for the
    // same input.
    EXPECT_EQ(out.Get(1, 0), 0);
    EXPECT_THROW(MapUtils::Remap<int>(m, mapping), std::out_of_range);
}

TEST(MapUtils, RemapWritesRelativeToBothMinCorners) {
    Map<int> src(RectInt(5, 5, 2, 1));
    src.Set(6, 5, 1);
    Map<int> dst(RectInt(0, 0, 2, 1));
    // Cells are matched by their offset from each minimum corner: (6, 5) minus (5, 5) is (1, 0),
    // so its 1 becomes 4 there.
    MapUtils::Remap(src, dst, std::map<int, int>{{0, 3}, {1, 4}});
    EXPECT_EQ(dst.Get(0, 0), 3);
    EXPECT_EQ(dst.Get(1, 0), 4);
}

TEST(MapUtils, ReplaceOverwritesMappedValuesOnly) {
    Map<int> m = FromRows({"#."});
    MapUtils::Replace(m, std::map<int, int>{{1, 9}});
    EXPECT_EQ(m.Get(0, 0), 9);
    EXPECT_EQ(m.Get(1, 0), 0);
}

TEST(MapUtils, TrimToContentWithBorder) {
    Map<int> m(10, 10, 0);
    m.Set(3, 4, 1);
    m.Set(5, 6, 1);
    MapUtils::Trim(m, 1, 1, 0, false);
    // The content spans x 3 to 5 and y 4 to 6. A border of 1 makes that a 5 by 5 area from (2, 3),
    // and cells keep their coordinates.
    EXPECT_EQ(m.Rect(), RectInt(2, 3, 5, 5));
    EXPECT_EQ(m.Get(3, 4), 1);
}

TEST(MapUtils, TrimWithoutContentGivesAnEmptyMap) {
    Map<int> m(RectInt(2, 3, 4, 4));
    MapUtils::Trim(m, 1, 1, 0, false);
    EXPECT_EQ(m.Rect(), RectInt(2, 3, 0, 0));
    int cells = 0;
    // Each position in the old area had x of at least 2, so a single step of the loop would raise
    // the count above 0.
    for (V p : m) cells += p.x >= 0;
    EXPECT_EQ(cells, 0);
}

TEST(MapUtils, TrimGrowsWithTheFillWhenAsked) {
    Map<int> m(3, 3, 0);
    m.Set(0, 0, 1);
    MapUtils::Trim(m, 1, 2, 5, true);
    // The only content is (0, 0), so a border of 2 reaches from -2 to 2, beyond the old map. New
    // cells take the fill 5, while (1, 1), already inside, keeps its 0.
    EXPECT_EQ(m.Rect(), RectInt(-2, -2, 5, 5));
    EXPECT_EQ(m.Get(-2, -2), 5);
    EXPECT_EQ(m.Get(0, 0), 1);
    EXPECT_EQ(m.Get(1, 1), 0);
}

}  // namespace
}  // namespace game
