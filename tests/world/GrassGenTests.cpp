/*
 * Checks how grass areas are laid onto island cells. Each test gives a level's grass types with
 * their squares, a map of island cells and a scheme of areas, and reads the resulting grass map or
 * block list. An area grows row by row from its side until its target is met, finishes the row it
 * is in, and leaves cells that an earlier area holds.
 */
#include "world/gen/GrassGen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

using V = glm::ivec2;

LevelGenConfig Level(std::initializer_list<LevelGrassData> grass) {
    LevelGenConfig c;
    c.Grass = grass;
    return c;
}

GrassGenScheme Scheme(std::initializer_list<GrassAreaInput> areas) {
    GrassGenScheme s;
    s.Name = "test";
    s.Grass = areas;
    return s;
}

Map<ECell> AllIsland(RectInt rect) {
    Map<ECell> m(rect);
    m.SetAll(ECell::Island);
    return m;
}

TEST(GrassGen, AreasGrowFromTheirSidesAndStopAtRowEnds) {
    GrassGen gen;
    // Both targets are 6 cells of 12. Green takes row 0 for 4, is still short and fills row 1 up
    // to 8; Yellow starts at the top, and the 4 cells of row 2 are all that is left.
    gen.Generate(Level({{EGrass::Green, 1, 1, 6}, {EGrass::Yellow, 2, 2, 6}}), AllIsland(RectInt(0, 0, 4, 3)),
                 Scheme({{1, EDir::Down, 1}, {2, EDir::Up, 1}}));
    EXPECT_FLOAT_EQ(gen.SquareMul(), 1.0f);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(gen.GrassMap().Get(x, 0), EGrass::Green);
        EXPECT_EQ(gen.GrassMap().Get(x, 1), EGrass::Green);
        EXPECT_EQ(gen.GrassMap().Get(x, 2), EGrass::Yellow);
    }
}

TEST(GrassGen, EachSideStartsItsOwnRow) {
    struct Case {
        EDir dir;
        V first, last;  // the cells of the first row, in fill order
    };
    const Case cases[] = {
        {EDir::Down, {0, 0}, {2, 0}},
        {EDir::Up, {2, 2}, {0, 2}},
        {EDir::Left, {0, 2}, {0, 0}},
        {EDir::Right, {2, 0}, {2, 2}},
    };
    for (const Case& c : cases) {
        GrassGen gen;
        // A target below one row (0.9 cells) still fills the whole first row.
        gen.Generate(Level({{EGrass::Blue, 1, 1, 9}}), AllIsland(RectInt(0, 0, 3, 3)), Scheme({{1, c.dir, 0.1f}}));
        int count = 0;
        for (V p : gen.GrassMap()) count += gen.GrassMap().Get(p) == EGrass::Blue;
        EXPECT_EQ(count, 3) << static_cast<int>(c.dir);
        EXPECT_EQ(gen.GrassMap().Get(c.first), EGrass::Blue);
        EXPECT_EQ(gen.GrassMap().Get(c.last), EGrass::Blue);
    }
}

TEST(GrassGen, BottomRowsAreInactiveAndTheFirstTenKeepLevelZero) {
    GrassGen gen;
    // The rectangle starts at (5, 3), so the rows must be counted from its own bottom and not from
    // zero: y 3 and 4 are inactive, y 3 to 12 are level 0 only.
    gen.Generate(Level({{EGrass::Green, 1, 1, 24}}), AllIsland(RectInt(5, 3, 2, 12)), Scheme({{1, EDir::Down, 1}}));
    ASSERT_EQ(gen.Blocks().size(), 24u);
    for (const auto& b : gen.Blocks()) {
        const int dy = b.Pos.y - 3;
        EXPECT_EQ(b.Active, dy > 1);
        EXPECT_EQ(b.Lod0Only, dy <= 9);
    }
    EXPECT_EQ(gen.Blocks().front().Pos, V(5, 3));  // row order
}

TEST(GrassGen, WaterAndUnclaimedCellsGetNoBlock) {
    Map<ECell> island(RectInt(0, 0, 3, 3));
    island.Set(1, 1, ECell::Island);
    island.Set(2, 2, ECell::Island);
    GrassGen gen;
    // Half a share of two island cells is one cell, taken from the bottom: (1, 1). The cell at (2,
    // 2) stays unclaimed.
    gen.Generate(Level({{EGrass::Green, 1, 1, 1}}), island, Scheme({{1, EDir::Down, 0.5f}}));
    ASSERT_EQ(gen.Blocks().size(), 1u);
    EXPECT_EQ(gen.Blocks()[0].Pos, V(1, 1));
}

TEST(GrassGen, ZeroSquaresLayOutNothing) {
    GrassGen gen;
    gen.Generate(Level({{EGrass::Green, 1, 1, 0}}), AllIsland(RectInt(0, 0, 3, 3)), Scheme({{1, EDir::Down, 1}}));
    EXPECT_TRUE(gen.Blocks().empty());
}

TEST(GrassGen, BadTypesFailAndKeepThePreviousGrass) {
    auto types = std::make_shared<GrassTypesConfig>();
    types->Types[EGrass::Green] = {};
    GrassGen gen(types);
    const auto island = AllIsland(RectInt(0, 0, 3, 3));
    gen.Generate(Level({{EGrass::Green, 1, 1, 9}}), island, Scheme({{1, EDir::Down, 1}}));
    const auto blocks = gen.Blocks();
    // First the scheme asks for type 2, which the level lacks; then the level asks for Red, which
    // the types config lacks. Both throw and leave the earlier blocks as they were.
    EXPECT_THROW(gen.Generate(Level({{EGrass::Green, 1, 1, 9}}), island, Scheme({{2, EDir::Down, 1}})),
                 std::out_of_range);
    EXPECT_THROW(gen.Generate(Level({{EGrass::Red, 1, 1, 9}}), island, Scheme({{1, EDir::Down, 1}})),
                 std::out_of_range);
    EXPECT_EQ(gen.Blocks(), blocks);
}

}  // namespace
}  // namespace game
