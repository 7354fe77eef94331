/*
 * Tests how an island is dug: a brush walks over a coarse map whose cells are one brush in size,
 * and under the mirror styles digs are reflected, until the target area is reached. The direction
 * helpers and IslandGenStyle, which sets the start, the digging area and the reflection, are
 * checked first. The IslandGen tests then run Generate() with fixed seeds and read its maps, cells
 * and dug area. They also pin down the number of random draws, the failures, and that a failed run
 * leaves the previous result in place.
 */
#include "core/config/EDir.h"
#include "world/gen/GenerationError.h"
#include "world/gen/IslandGen.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace game {
namespace {

using V = glm::ivec2;

// Constraints, brush and target are counted in fine map tiles, not in brush steps.
IslandGenInput Input(RectInt constraints, V brush, int square, EIslandGenStyle style) {
    IslandGenInput in;
    in.Constraints = constraints;
    in.DiggerSize = brush;
    in.Square = square;
    in.Style = style;
    return in;
}

// Pairs are used because glm vectors have no ordering for std::set. Comparing sets also ignores
// the order in which the map is walked.
std::set<std::pair<int, int>> IslandCells(const Map<ECell>& map) {
    std::set<std::pair<int, int>> out;
    for (V p : map)
        if (map.Is(p, ECell::Island)) out.insert({p.x, p.y});
    return out;
}

TEST(EDirExt, VectorsMirrorsAndTurns) {
    struct Case {
        EDir dir;
        V vec;
        EDir mirror, next, cw1;
    };
    // Next turns counter-clockwise, from Up to Left, while Rotate with a positive count turns
    // clockwise, from Up to Right. None stays None when mirrored or rotated, but its Next is Up.
    const Case cases[] = {
        {EDir::Up, {0, 1}, EDir::Down, EDir::Left, EDir::Right},
        {EDir::Left, {-1, 0}, EDir::Right, EDir::Down, EDir::Up},
        {EDir::Down, {0, -1}, EDir::Up, EDir::Right, EDir::Left},
        {EDir::Right, {1, 0}, EDir::Left, EDir::Up, EDir::Down},
        {EDir::None, {0, 0}, EDir::None, EDir::Up, EDir::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EDirExt::Vec(c.dir), c.vec);
        EXPECT_EQ(EDirExt::Mirror(c.dir), c.mirror);
        EXPECT_EQ(EDirExt::Next(c.dir), c.next);
        EXPECT_EQ(EDirExt::Rotate(c.dir, 1), c.cw1);
    }
    // Whole turns drop out: 5 quarter turns equal 1, and -1 is a single turn the other way.
    EXPECT_EQ(EDirExt::Rotate(EDir::Up, 5), EDir::Right);
    EXPECT_EQ(EDirExt::Rotate(EDir::Up, -1), EDir::Left);
    EXPECT_THROW(EDirExt::Vec(static_cast<EDir>(7)), std::out_of_range);
}

TEST(IslandGenStyle, StartPositionsAndDiggerAreas) {
    const RectInt c(-8, 0, 16, 32);
    // The mirror line lies between columns -1 and 0, so the brush starts at 0 and digs the right
    // half, 8 tiles wide.
    IslandGenStyle even(Input(c, {4, 4}, 0, EIslandGenStyle::MirrorEven));
    EXPECT_EQ(even.DiggerStartPos(), V(0, 0));
    EXPECT_EQ(even.DiggerConstraints(), RectInt(0, 0, 8, 32));
    // Here the first brush straddles the mirror line: half of its 4 tiles puts the start at -2,
    // and the area runs from there to 8, which is 10 wide.
    IslandGenStyle odd(Input(c, {4, 4}, 0, EIslandGenStyle::MirrorOdd));
    EXPECT_EQ(odd.DiggerStartPos(), V(-2, 0));
    EXPECT_EQ(odd.DiggerConstraints(), RectInt(-2, 0, 10, 32));
    // A brush in the start column is its own mirror image, so there is nothing to add. One
    // spanning 2 to 6 reflects to -6 to -2.
    EXPECT_FALSE(odd.GetMirrowedPos(RectInt(-2, 0, 4, 4), -2).has_value());
    EXPECT_EQ(odd.GetMirrowedPos(RectInt(2, 0, 4, 4), -2), V(-6, 0));
    IslandGenStyle asym(Input(c, {4, 4}, 0, EIslandGenStyle::Asymmetrical));
    EXPECT_EQ(asym.DiggerConstraints(), c);
    EXPECT_FALSE(asym.GetMirrowedPos(RectInt(0, 0, 4, 4), 0).has_value());
}

TEST(IslandGenStyle, RejectsBadInput) {
    try {
        // A width of 7 can't be halved. FAIL() catches the case where the constructor doesn't
        // throw.
        IslandGenStyle s(Input(RectInt(0, 0, 7, 4), {2, 2}, 0, EIslandGenStyle::MirrorEven));
        FAIL();
    } catch (const GenerationError& e) {
        EXPECT_STREQ(e.what(), "Constraints.size.x must be divisible by 2.");
    }
    try {
        // A brush 3 wide can't be centred on the mirror line in whole tiles.
        IslandGenStyle s(Input(RectInt(0, 0, 8, 4), {3, 2}, 0, EIslandGenStyle::MirrorOdd));
        FAIL();
    } catch (const GenerationError& e) {
        EXPECT_STREQ(e.what(), "DiggerSize.x must be divisible by 2 for MirrorOdd style.");
    }
    EXPECT_THROW(IslandGenStyle(Input(RectInt(0, 0, 8, 4), {2, 2}, 0, EIslandGenStyle::None)), std::out_of_range);
}

TEST(IslandGen, FirstDigAndItsMirror) {
    engine::Random random(1);
    IslandGen gen(random);
    // One 4 by 4 dig is 16 tiles and its mirror another 16, so the target of 32 is met at the
    // start position. The coarse map divides by the brush: 16 by 32 tiles become 4 by 8 cells.
    gen.Generate(Input(RectInt(-8, 0, 16, 32), {4, 4}, 32, EIslandGenStyle::MirrorEven));
    EXPECT_EQ(gen.MiniMap().Rect(), RectInt(-2, 0, 4, 8));
    EXPECT_EQ(gen.DugSquare(), 32);
    std::set<std::pair<int, int>> expected;
    for (int x = -4; x < 4; ++x)
        for (int y = 0; y < 4; ++y) expected.insert({x, y});
    EXPECT_EQ(IslandCells(gen.Map()), expected);
    ASSERT_EQ(gen.Cells().size(), 2u);
    EXPECT_EQ(gen.Cells()[0].MiniPos, V(-1, 0));
    EXPECT_EQ(gen.Cells()[0].Pos, V(-4, 0));
    EXPECT_EQ(gen.Cells()[1].MiniPos, V(0, 0));
    EXPECT_EQ(gen.Cells()[1].Scale, V(4, 4));
}

TEST(IslandGen, DrawsThreeNumbersPerStep) {
    engine::Random random(77), replica(77);
    IslandGen gen(random);
    // One dig reaches the target: exactly one direction choice.
    gen.Generate(Input(RectInt(-8, 0, 16, 32), {4, 4}, 32, EIslandGenStyle::MirrorEven));
    // Skipping three numbers on an equally seeded generator must bring both to the same point. A
    // different number of draws would shift all later ones and change what a seed produces.
    for (int i = 0; i < 3; ++i) replica.NextU64();
    EXPECT_EQ(random.NextU64(), replica.NextU64());
}

TEST(IslandGen, MirrorEvenIslandIsSymmetric) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        engine::Random random(seed);
        IslandGen gen(random);
        gen.Generate(Input(RectInt(-12, 0, 24, 40), {2, 4}, 400, EIslandGenStyle::MirrorEven));
        const int sx = gen.Style()->DiggerStartPos().x;
        const auto cells = IslandCells(gen.Map());
        // With the start at 0, column x pairs with -1 - x, so 0 goes with -1 and 3 with -4.
        for (auto [x, y] : cells) EXPECT_TRUE(cells.contains({2 * sx - 1 - x, y})) << x << "," << y;
        EXPECT_GE(gen.DugSquare(), 400);
    }
}

TEST(IslandGen, MirrorOddCountsTheStartColumnOnce) {
    engine::Random random(5);
    IslandGen gen(random);
    // The target equals one unmirrored brush. If the start column were counted twice, the dug area
    // would read 32.
    gen.Generate(Input(RectInt(-8, 0, 16, 32), {4, 4}, 16, EIslandGenStyle::MirrorOdd));
    EXPECT_EQ(gen.DugSquare(), 16);
    ASSERT_EQ(gen.Cells().size(), 1u);

    gen.Generate(Input(RectInt(-8, 0, 16, 32), {4, 4}, 200, EIslandGenStyle::MirrorOdd));
    std::set<std::pair<int, int>> mini;
    for (const auto& c : gen.Cells()) mini.insert({c.MiniPos.x, c.MiniPos.y});
    // In coarse cells the start column is 0, so the mirror is a plain change of sign.
    for (auto [x, y] : mini) EXPECT_TRUE(mini.contains({-x, y}));
    // Ties the count to the distinct cells, 16 tiles each. As 200 is no multiple of 16, the run
    // ends at 208 or more.
    EXPECT_EQ(gen.DugSquare(), 16 * static_cast<long long>(gen.Cells().size()));
}

TEST(IslandGen, ZeroSquareDigsNothing) {
    engine::Random random(5);
    IslandGen gen(random);
    gen.Generate(Input(RectInt(-8, 0, 16, 32), {4, 4}, 0, EIslandGenStyle::MirrorEven));
    EXPECT_TRUE(gen.Cells().empty());
    EXPECT_TRUE(IslandCells(gen.Map()).empty());
}

TEST(IslandGen, BrushAsWideAsTheAreaMovesOnlyUpAndDown) {
    engine::Random random(9);
    IslandGen gen(random);
    // Half of the width is 4, exactly one brush, which leaves coarse column 0 and its mirror -1.
    // Each new dig adds 32 tiles, so 128 takes four.
    gen.Generate(Input(RectInt(-4, 0, 8, 32), {4, 4}, 128, EIslandGenStyle::MirrorEven));
    for (const auto& c : gen.Cells()) EXPECT_TRUE(c.MiniPos.x == 0 || c.MiniPos.x == -1);
    EXPECT_EQ(gen.Cells().size(), 8u);  // four digs and their mirrors
}

TEST(IslandGen, BrushLargerThanTheAreaFindsNoDirection) {
    engine::Random random(9);
    IslandGen gen(random);
    try {
        // The half to dig is 2 tiles wide and the brush 4, so no step can fit.
        gen.Generate(Input(RectInt(-2, 0, 4, 4), {4, 4}, 16, EIslandGenStyle::MirrorEven));
        FAIL();
    } catch (const GenerationError& e) {
        EXPECT_STREQ(e.what(), "IslandGen: Can't find valid dir.");
    }
}

TEST(IslandGen, UnreachableSquareFailsInsteadOfWalkingForever) {
    engine::Random random(9);
    IslandGen gen(random);
    // The area holds 8 * 8 = 64 tiles, so a target of 1000 can't be met and the walk needs a way
    // to end.
    EXPECT_THROW(gen.Generate(Input(RectInt(-4, 0, 8, 8), {4, 4}, 1000, EIslandGenStyle::MirrorEven)), GenerationError);
}

TEST(IslandGen, FailedGenerationKeepsThePreviousIsland) {
    engine::Random random(3);
    IslandGen gen(random);
    gen.Generate(Input(RectInt(-8, 0, 16, 32), {4, 4}, 96, EIslandGenStyle::MirrorEven));
    // Plain auto makes copies here, so the later comparison isn't made against the generator's own
    // changed state.
    const auto cells = gen.Cells();
    const auto island = IslandCells(gen.Map());
    // Fails on an unreachable target, then on an odd width. Neither may touch the stored result,
    // so Generate() has to replace it on success alone.
    EXPECT_THROW(gen.Generate(Input(RectInt(-4, 0, 8, 8), {4, 4}, 1000, EIslandGenStyle::MirrorEven)), GenerationError);
    EXPECT_THROW(gen.Generate(Input(RectInt(0, 0, 7, 8), {4, 4}, 16, EIslandGenStyle::MirrorEven)), GenerationError);
    EXPECT_EQ(gen.Cells(), cells);
    EXPECT_EQ(IslandCells(gen.Map()), island);
}

TEST(IslandGen, SidesShowTowardsWaterOnly) {
    engine::Random random(4);
    IslandGen gen(random);
    // Every brush position dug: the inner cells are surrounded.
    gen.Generate(Input(RectInt(-8, 0, 16, 16), {4, 4}, 256, EIslandGenStyle::Asymmetrical));
    ASSERT_EQ(gen.Cells().size(), 16u);
    int inner = 0;
    for (const auto& c : gen.Cells()) {
        for (int i = 0; i < 4; ++i) {
            // SideActive is indexed by the numeric value of EDir. Neighbours beyond the coarse map
            // count as water, so cells on the rim show their outer sides.
            const bool neighbour = gen.MiniMap().IsSafe(c.MiniPos + EDirExt::Vec(static_cast<EDir>(i)), ECell::Island);
            EXPECT_EQ(c.SideActive[i], !neighbour);
        }
        // Cells in the bottom row, y = 0, have no down collider.
        EXPECT_EQ(c.DownCollider, c.MiniPos.y != 0);
        if (!c.SideActive[0] && !c.SideActive[1] && !c.SideActive[2] && !c.SideActive[3]) ++inner;
    }
    // The 4 by 4 grid of cells has a 2 by 2 core with land on four sides.
    EXPECT_EQ(inner, 4);
}

TEST(IslandGen, SameSeedSameIsland) {
    // Two generators are needed, since runs sharing one would continue its sequence instead of
    // repeating it.
    engine::Random a(11), b(11);
    IslandGen ga(a), gb(b);
    const auto in = Input(RectInt(-10, 0, 20, 30), {2, 2}, 250, EIslandGenStyle::Asymmetrical);
    ga.Generate(in);
    gb.Generate(in);
    EXPECT_EQ(ga.Cells(), gb.Cells());
}

}  // namespace
}  // namespace game
