/*
 * Tests seeded island generation, from the settings and a level's grass list to dug cells, grass
 * blocks and ground texture. Small builders return fresh configs, so a test can damage its own
 * copy, and the generators keep sharing those objects, so later edits reach them. Repeatability is
 * checked by comparing cells or the text form of an island, and the draw order by replaying the
 * draws on a second Random with the same seed. Failure tests require the previous island and seed
 * to survive. The GameGen tests cover the step before, where area and hardness are worked out from
 * a level number.
 */
#include "world/gen/GameGen.h"
#include "world/gen/GenerationError.h"
#include "world/gen/IslandData.h"
#include "world/gen/LevelGen.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace game {
namespace {

using V = glm::ivec2;

// Several tests depend on these numbers: three brushes and three styles give draws from 0 to 2,
// and one scheme has a single type while two have two types, so a level with two grasses can draw
// just the last two.
std::shared_ptr<GenerationConfig> Settings() {
    auto c = std::make_shared<GenerationConfig>();
    c->LevelsRange = {1, 9};
    c->SquareRange = {100, 900};
    c->HardnessRange = {1, 5};
    c->SquareMul = 2;
    c->AspectRatio = {2, 3};
    c->IslandEntrancePos = {0, 0};
    c->BrushSizes = {{2, 2}, {4, 2}, {2, 4}};
    c->Styles = {EIslandGenStyle::MirrorEven, EIslandGenStyle::Asymmetrical, EIslandGenStyle::MirrorOdd};
    c->GrassSchemes = {
        {"one", {{1, EDir::Down, 1}}},
        {"twoA", {{1, EDir::Down, 1}, {2, EDir::Up, 1}}},
        {"twoB", {{2, EDir::Left, 1}, {1, EDir::Right, 1}}},
    };
    return c;
}

// The two areas add up to 200 + 150 = 350, the value expected from Square(). Seed is the only
// thing that varies between calls.
std::shared_ptr<LevelGenConfig> TwoGrassLevel(int32_t seed) {
    auto l = std::make_shared<LevelGenConfig>();
    l->Seed = seed;
    l->Grass = {{EGrass::Green, 1, 1, 200}, {EGrass::Yellow, 3, 2, 150}};
    return l;
}

// Red has no entry on purpose; the failed-generation test needs a grass type that cannot be looked
// up.
std::shared_ptr<GrassTypesConfig> Types() {
    auto t = std::make_shared<GrassTypesConfig>();
    t->Types[EGrass::Green].GroundLightLine = {0, 1, 0, 1};
    t->Types[EGrass::Yellow].GroundLightLine = {1, 1, 0, 1};
    return t;
}

// Turns the whole island into text so that one string comparison covers it. The name is fixed at
// "X", so a difference comes from the generated content.
std::string Generated(int32_t seed) {
    engine::Random random;
    LevelGen gen(TwoGrassLevel(seed), Settings(), Types(), random);
    gen.Generate();
    return IslandDataText(MakeIslandData("X", gen));
}

TEST(LevelGen, ConstraintsRectangleExample) {
    GenerationConfig c;
    c.SquareMul = 2;
    c.AspectRatio = {1, 2};
    c.IslandEntrancePos = {0, 0};
    // For area 200 and SquareMul 2 at least 400 cells are needed; 16 by 32 gives 512 and keeps the
    // 1:2 ratio. The rectangle is centred on the entrance in x (0 - 8 = -8) and starts at it in y.
    // With the entrance at (3, -2) the corner moves to 3 - 8 = -5 and -2.
    EXPECT_EQ(LevelGen::ConstraintsRect(c, 200), RectInt(-8, 0, 16, 32));
    EXPECT_EQ(LevelGen::ConstraintsRect(c, 0), RectInt(0, 0, 0, 0));
    c.IslandEntrancePos = {3, -2};
    EXPECT_EQ(LevelGen::ConstraintsRect(c, 200), RectInt(-5, -2, 16, 32));
}

TEST(LevelGen, RejectsBadProportionsBeforeTouchingTheSeed) {
    engine::Random random;
    auto level = TwoGrassLevel(42);
    auto settings = Settings();
    settings->SquareMul = 1;
    LevelGen gen(level, settings, Types(), random);
    try {
        // This call would move the seed to 43. The bad settings must be refused without leaving
        // that change behind, which the last line of the test checks.
        gen.GenerateSeedPlus1();
        FAIL();
    } catch (const GenerationError& e) {
        EXPECT_STREQ(e.what(), "SquareMul must be > 1.");
    }
    // Repairs the first fault, so the next call gets past it and reaches the aspect ratio check.
    // The generator sees the edit because it shares the settings object.
    settings->SquareMul = 2;
    settings->AspectRatio = {0, 1};
    try {
        gen.GenerateSeedPlus1();
        FAIL();
    } catch (const GenerationError& e) {
        EXPECT_STREQ(e.what(), "Bad aspect ratio.");
    }
    EXPECT_EQ(level->Seed, 42);
}

TEST(LevelGen, SameSeedGivesTheSameIslandDifferentSeedAnother) {
    const std::string a = Generated(1234);
    EXPECT_EQ(a, Generated(1234));
    EXPECT_NE(a, Generated(1235));
}

// Fixes the order of random draws as a rule: an extra, missing or swapped draw would give other
// islands for the same seeds.
TEST(LevelGen, DrawsBrushStyleAndSchemeInThatOrderAfterReseeding) {
    for (int32_t seed : {7, -99, 123456}) {
        engine::Random random;
        const auto settings = Settings();
        LevelGen gen(TwoGrassLevel(seed), settings, Types(), random);
        gen.Generate();

        engine::Random replica;
        // Seeding the replica through the same function puts both generators at the same starting
        // point, also for a negative seed such as -99. The upper bound of Range is exclusive, as
        // the results index lists of that size.
        LevelGen::Reseed(replica, seed);
        const int brush = replica.Range(0, 3);
        const int style = replica.Range(0, 3);
        const int scheme = replica.Range(0, 2);  // only the two-type schemes fit
        EXPECT_EQ(gen.GetIslandGenInput().DiggerSize, settings->BrushSizes[brush]);
        EXPECT_EQ(gen.GetIslandGenInput().Style, settings->Styles[style]);
        // Scheme 0 is "one", which does not fit two grasses, so the drawn 0 or 1 stands for index
        // 1 or 2.
        EXPECT_EQ(gen.ChosenScheme().Name, settings->GrassSchemes[1 + scheme].Name);
    }
}

TEST(LevelGen, OverriddenStyleAndSchemeAreNotDrawn) {
    engine::Random random;
    const auto settings = Settings();
    LevelGen gen(TwoGrassLevel(5), settings, Types(), random);
    gen.SetStyleOverride(EIslandGenStyle::Asymmetrical);
    gen.SetSchemeOverride(settings->GrassSchemes[2]);
    gen.Generate();
    engine::Random replica;
    LevelGen::Reseed(replica, 5);
    // The brush is still drawn although style and scheme are fixed, so it takes the first value
    // after reseeding.
    EXPECT_EQ(gen.GetIslandGenInput().DiggerSize, settings->BrushSizes[replica.Range(0, 3)]);
    EXPECT_EQ(gen.GetIslandGenInput().Style, EIslandGenStyle::Asymmetrical);
    EXPECT_EQ(gen.ChosenScheme().Name, "twoB");
    // The digger's draws come straight after the brush.
    engine::Random fresh;
    LevelGen check(TwoGrassLevel(5), settings, Types(), fresh);
    check.SetStyleOverride(EIslandGenStyle::Asymmetrical);
    check.SetSchemeOverride(settings->GrassSchemes[2]);
    check.Generate();
    EXPECT_EQ(check.GetIslandGen().Cells(), gen.GetIslandGen().Cells());
}

TEST(LevelGen, SeedCommandsMoveAndWrapTheSeed) {
    engine::Random random;
    // Starting at 2147483647, plus one has to give -2147483648 and minus one has to lead back.
    // Plain signed overflow is undefined in C++, so the wrap cannot be left to an ordinary
    // increment.
    auto level = TwoGrassLevel(std::numeric_limits<int32_t>::max());
    LevelGen gen(level, Settings(), Types(), random);
    gen.GenerateSeedPlus1();
    EXPECT_EQ(level->Seed, std::numeric_limits<int32_t>::min());
    gen.GenerateSeedMinus1();
    EXPECT_EQ(level->Seed, std::numeric_limits<int32_t>::max());
}

TEST(LevelGen, LaysOutGrassAndPaintsTheGround) {
    engine::Random random;
    LevelGen gen(TwoGrassLevel(3), Settings(), Types(), random);
    gen.Generate();
    EXPECT_EQ(gen.Square(), 350);
    EXPECT_FALSE(gen.GetGrassGen().Blocks().empty());
    // A fatal check, because the next line dereferences the texture.
    ASSERT_TRUE(gen.GetGroundTexGen().Texture());
    EXPECT_GT(gen.GetGroundTexGen().Texture()->Width, 0);
    // Every dug cell but those no area claimed carries grass; each listed type appears.
    int green = 0, yellow = 0;
    for (const auto& b : gen.GetGrassGen().Blocks()) {
        EXPECT_EQ(gen.GetIslandGen().Map().Get(b.Pos), ECell::Island);
        green += b.Type == EGrass::Green;
        yellow += b.Type == EGrass::Yellow;
    }
    EXPECT_GT(green, 0);
    EXPECT_GT(yellow, 0);
}

TEST(LevelGen, FailedGenerationKeepsIslandGrassAndSeed) {
    engine::Random random;
    auto level = TwoGrassLevel(3);
    auto settings = Settings();
    LevelGen gen(level, settings, Types(), random);
    gen.Generate();
    const std::string before = IslandDataText(MakeIslandData("X", gen));
    const auto texture = gen.GetGroundTexGen().Texture();

    // Three different failures follow: no brush to draw, no fitting scheme, and a grass type
    // missing from the table. After each one the seed must be back at 3, or a retry would skip an
    // island.
    settings->BrushSizes.clear();
    EXPECT_THROW(gen.GenerateSeedPlus1(), GenerationError);
    settings->BrushSizes = {{2, 2}};
    // Keeps just "one", which has a single type while the level has two grasses.
    settings->GrassSchemes.resize(1);  // no scheme names two types
    EXPECT_THROW(gen.GenerateSeedPlus1(), GenerationError);
    settings->GrassSchemes = Settings()->GrassSchemes;
    level->Grass.push_back({EGrass::Red, 1, 1, 10});  // no grass type entry for Red
    // Without this override the three grasses would already fail for want of a matching scheme,
    // and the missing Red entry would not be reached.
    gen.SetSchemeOverride(GrassGenScheme{"three", {{3, EDir::Left, 1}, {1, EDir::Down, 1}, {2, EDir::Up, 1}}});
    EXPECT_THROW(gen.GenerateSeedPlus1(), std::out_of_range);
    // The generator shares this level object, so it is put back as it was before the island is
    // compared with the earlier text.
    level->Grass.pop_back();

    EXPECT_EQ(level->Seed, 3);
    EXPECT_EQ(IslandDataText(MakeIslandData("X", gen)), before);
    // Compares the pointers, so the old texture object itself must still be there, not a repainted
    // equal one.
    EXPECT_EQ(gen.GetGroundTexGen().Texture(), texture);
}

TEST(LevelGen, LevelWithoutAreaDigsNothing) {
    engine::Random random;
    auto level = std::make_shared<LevelGenConfig>();
    // An area of 0 is valid input: generation runs through without throwing and leaves both the
    // cells and the blocks empty.
    level->Grass = {{EGrass::Green, 1, 1, 0}};
    LevelGen gen(level, Settings(), Types(), random);
    gen.Generate();
    EXPECT_TRUE(gen.GetIslandGen().Cells().empty());
    EXPECT_TRUE(gen.GetGrassGen().Blocks().empty());
}

TEST(LevelGen, ProvidesItsGrassRecord) {
    engine::Random random;
    auto level = TwoGrassLevel(1);
    LevelGen gen(level, Settings(), Types(), random);
    // Goes through the interface, as an outside reader would, and expects the very object passed
    // in rather than a copy.
    const IHaveLevelGenConfig& holder = gen;
    EXPECT_EQ(holder.LevelGenConfig(), level);
}

TEST(GameGen, InterpolatesAreaAndHardnessByLevel) {
    engine::Random random;
    GameGen gen(Settings(), Types(), 5, 0, random);
    gen.Generate();
    // Level 5 in the range 1 to 9 lies at (5 - 1) / (9 - 1) = 0.5, so the area is 100 + 0.5 * 800
    // = 500 and the hardness 1 + 0.5 * 4 = 3. Level 6 lies at 0.625, which gives 100 + 500 = 600.
    EXPECT_EQ(gen.Square(), 500);
    EXPECT_EQ(gen.Hardness(), 3);
    EXPECT_FALSE(gen.GetIslandGen().Cells().empty());
    gen.GenerateLevelPlus1();
    EXPECT_EQ(gen.Level(), 6);
    EXPECT_EQ(gen.Square(), 600);
}

TEST(GameGen, EmptyLevelRangePlaysAsTheFirstLevel) {
    engine::Random random;
    auto settings = Settings();
    // A range from 4 to 4 has length 0, so the interpolation would divide by zero. The lower ends,
    // 100 and 1, are used instead, even for level 7.
    settings->LevelsRange = {4, 4};
    GameGen gen(settings, Types(), 7, 0, random);
    gen.Generate();
    EXPECT_EQ(gen.Square(), 100);
    EXPECT_EQ(gen.Hardness(), 1);
}

TEST(GameGen, SameLevelAndSeedSameIsland) {
    engine::Random a, b;
    GameGen ga(Settings(), Types(), 3, 17, a), gb(Settings(), Types(), 3, 17, b);
    ga.Generate();
    gb.Generate();
    EXPECT_EQ(ga.GetIslandGen().Cells(), gb.GetIslandGen().Cells());
    // Moves one generator from seed 17 to 18 and leaves the other alone; the level is still the
    // same, so the seed makes the difference.
    gb.GenerateSeedPlus1();
    EXPECT_NE(ga.GetIslandGen().Cells(), gb.GetIslandGen().Cells());
}

TEST(GameGen, RoundsHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // Infinity, NaN and values beyond the int range, such as 1e10, must all give the smallest int.
    // A bare cast of these is undefined in C++, so the function has to settle them itself.
    constexpr int kMin = std::numeric_limits<int>::min();
    const Case cases[] = {{2.5f, 2},
                          {3.5f, 4},
                          {-0.5f, 0},
                          {-1.5f, -2},
                          {2.4f, 2},
                          {2.6f, 3},
                          {std::numeric_limits<float>::infinity(), kMin},
                          {std::numeric_limits<float>::quiet_NaN(), kMin},
                          {1e10f, kMin}};
    for (const Case& c : cases) EXPECT_EQ(GameGen::RoundToIntEven(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace game
