/*
 * Pins down how Map and FixedMap address, copy and resize a rectangle of cells. Map takes world
 * positions, so an address includes the rectangle's min corner, while FixedMap counts from zero
 * and only reports the rectangle. Many tests start from Numbered, whose values in row order show
 * after a resize or copy which cell ended up where. Checked access throws outside the rectangle;
 * the Safe variants read 0 or do nothing there.
 */
#include "world/grid/FixedMap.h"
#include "world/grid/Map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

using V = glm::ivec2;
using ByteMap = Map<uint8_t>;

// Fills row by row from 1, so a 3 by 2 map at the origin holds 1, 2, 3 over 4, 5, 6. The counter
// is a uint8_t and wraps after 255 cells; small rectangles keep the values distinct.
ByteMap Numbered(const RectInt& rect) {
    ByteMap m(rect);
    uint8_t n = 1;
    for (V p : m) m.Set(p, n++);
    return m;
}

TEST(Map, AddressesCellsRelativeToItsMinCorner) {
    ByteMap m(RectInt(-2, 5, 3, 2));
    m.Set(-2, 5, 1);
    m.Set(0, 6, 2);
    EXPECT_EQ(m.Get(-2, 5), 1);
    EXPECT_EQ(m.Get(V(0, 6)), 2);
    EXPECT_THROW(m.Get(1, 5), std::out_of_range);
    EXPECT_THROW(m.Set(-3, 5, 9), std::out_of_range);
    EXPECT_EQ(m.GetSafe(1, 5), 0);
    // 0 is also what GetSafe returns here, so IsSafe must test the bounds and not just compare
    // values.
    EXPECT_FALSE(m.IsSafe(1, 5, 0));
    m.SetSafe(1, 5, 7);
    EXPECT_EQ(m.GetSafe(1, 5), 0);
}

TEST(Map, MaxCornerIsExclusive) {
    ByteMap m(RectInt(1, 1, 2, 3));
    EXPECT_FALSE(m.InMap(m.Max()));
    EXPECT_TRUE(m.InMap(m.Max() - V(1, 1)));
}

TEST(Map, EnumeratesItsRectangleInRowOrder) {
    ByteMap m(RectInt(1, 1, 2, 2));
    std::vector<V> got;
    for (V p : m) got.push_back(p);
    EXPECT_EQ(got, (std::vector<V>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
}

TEST(Map, ExtendByNothingKeepsEveryCellDespiteTheFill) {
    ByteMap m = Numbered(RectInt(0, 0, 3, 2));
    const ByteMap before(m);
    m.Extend({0, 0}, {0, 0}, 9, true);
    for (V p : before) EXPECT_EQ(m.Get(p), before.Get(p));
}

TEST(Map, ExtendNegativeDropsAColumn) {
    ByteMap m = Numbered(RectInt(0, 0, 3, 2));
    // A negative amount at the min side cuts cells off: column x = 0 goes with its values 1 and 4,
    // and the rest keep their positions, so 2 is still at (1, 0).
    m.Extend({-1, 0}, {0, 0}, 0, false);
    EXPECT_EQ(m.Rect(), RectInt(1, 0, 2, 2));
    EXPECT_EQ(m.Get(1, 0), 2);
    EXPECT_EQ(m.Get(2, 1), 6);
}

TEST(Map, ExtendFillsOnlyWhenAskedAndKeepsWorldPositions) {
    ByteMap m = Numbered(RectInt(0, 0, 2, 2));
    ByteMap filled(m);
    m.Extend({1, 0}, {0, 1}, 9, false);
    filled.Extend({1, 0}, {0, 1}, 9, true);
    EXPECT_EQ(m.Rect(), RectInt(-1, 0, 3, 3));
    EXPECT_EQ(m.Get(1, 1), 4);
    EXPECT_EQ(filled.Get(1, 1), 4);
    EXPECT_EQ(m.Get(-1, 0), 0);
    EXPECT_EQ(filled.Get(-1, 0), 9);
}

TEST(Map, SetExtendGrowsToHoldTheRectangleAndItsBorder) {
    ByteMap m = Numbered(RectInt(0, 0, 2, 2));
    m.SetExtend(3, 1, 7);
    EXPECT_EQ(m.Rect(), RectInt(0, 0, 4, 2));
    EXPECT_EQ(m.Get(0, 0), 1);
    EXPECT_EQ(m.Get(1, 1), 4);
    EXPECT_EQ(m.Get(2, 0), 0);
    EXPECT_EQ(m.Get(3, 1), 7);

    ByteMap b = Numbered(RectInt(0, 0, 2, 2));
    // The border is counted around the rectangle: x = 3 with a border of 1 reaches 4 and y = 1
    // reaches 2, hence 5 by 3.
    b.SetExtend(RectInt(3, 1, 1, 1), 7, 1);
    EXPECT_EQ(b.Rect(), RectInt(0, 0, 5, 3));
}

TEST(Map, CheckExtendRequiredInsideIsFalse) {
    ByteMap m(RectInt(0, 0, 4, 4));
    V lo, hi;
    EXPECT_FALSE(m.CheckExtendRequired(RectInt(1, 1, 2, 2), lo, hi));
    EXPECT_TRUE(m.CheckExtendRequired(RectInt(-1, 3, 2, 2), lo, hi));
    // The results are amounts to add per side, not corners: x = -1 lacks one column at the min
    // side, and y = 3 with height 2 ends one row past the map.
    EXPECT_EQ(lo, V(1, 0));
    EXPECT_EQ(hi, V(0, 1));
}

TEST(Map, WholeCopyNeedsEqualSizes) {
    // Both hold six cells, so comparing cell counts would let this copy through; the shapes have
    // to match.
    ByteMap a(V(2, 3)), b(V(3, 2));
    try {
        a.Set(static_cast<const MapBase<uint8_t>&>(b));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Can't copy, map sizes not match.");
    }
}

TEST(Map, WholeCopyGoesByRelativePosition) {
    ByteMap src = Numbered(RectInt(5, 5, 2, 2));
    ByteMap dst(RectInt(0, 0, 2, 2));
    dst.Set(static_cast<const MapBase<uint8_t>&>(src));
    EXPECT_EQ(dst.Get(0, 0), 1);
    EXPECT_EQ(dst.Get(1, 1), 4);
}

TEST(Map, CopyIsIndependent) {
    ByteMap a = Numbered(RectInt(0, 0, 2, 2));
    ByteMap b(a);
    b.Set(0, 0, 42);
    EXPECT_EQ(a.Get(0, 0), 1);
}

TEST(Map, SetMinMovesTheCells) {
    ByteMap m = Numbered(RectInt(0, 0, 2, 2));
    m.SetMin({10, 10});
    EXPECT_EQ(m.Get(10, 10), 1);
    EXPECT_EQ(m.GetSafe(0, 0), 0);
}

TEST(Map, RegionCopyFromAMapWithAnOffsetMinReadsItsOwnCells) {
    ByteMap src = Numbered(RectInt(5, 7, 2, 2));
    ByteMap dst(RectInt(0, 0, 4, 4));
    dst.Set(src, V(1, 1));
    EXPECT_EQ(dst.Get(1, 1), 1);
    EXPECT_EQ(dst.Get(2, 1), 2);
    EXPECT_EQ(dst.Get(2, 2), 4);
    EXPECT_EQ(dst.Get(0, 0), 0);
}

TEST(Map, RegionCopyOfASubRectangle) {
    ByteMap src = Numbered(RectInt(0, 0, 3, 3));
    ByteMap dst(RectInt(10, 10, 2, 2));
    dst.Set(src, RectInt(1, 1, 2, 2), V(10, 10));
    EXPECT_EQ(dst.Get(10, 10), src.Get(1, 1));
    EXPECT_EQ(dst.Get(11, 11), src.Get(2, 2));
}

TEST(FixedMap, AddressesCellsFromZeroWhateverItsMin) {
    ByteMap offset = Numbered(RectInt(3, 3, 2, 2));
    FixedMap<uint8_t> fixed(static_cast<const MapBase<uint8_t>&>(offset));
    EXPECT_EQ(fixed.Rect(), RectInt(3, 3, 2, 2));
    EXPECT_EQ(fixed.Get(0, 0), 1);
    EXPECT_EQ(fixed.Get(1, 1), 4);
    // (3, 3) is the map's own min corner, yet as a zero-based address it lies outside 2 by 2.
    EXPECT_THROW(fixed.Get(3, 3), std::out_of_range);
    // Safe reads stay on the map's own cells.
    EXPECT_EQ(fixed.GetSafe(3, 3), 0);
    EXPECT_EQ(fixed.GetSafe(1, 0), 2);
    EXPECT_TRUE(fixed.IsSafe(1, 1, 4));
}

TEST(Map, SizeConstructorsFill) {
    Map<int> m(3, 2, 5);
    EXPECT_EQ(m.Rect(), RectInt(0, 0, 3, 2));
    for (V p : m) EXPECT_EQ(m.Get(p), 5);
}

}  // namespace
}  // namespace game
