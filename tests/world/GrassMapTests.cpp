/*
 * Drives a grass map on small test islands and checks what clearing grass does to it. An eraser is
 * given a sweep and registered, EraseFrame runs one pass, and the result shows in the mask
 * texture, the announcements, the running total and the level's progress. Cell types, configs and
 * restore subscribers are in place before Start, because hay is restored during it. The save tests
 * build two islands in turn on one store and profile, so the second begins from the ground the
 * first one cut.
 */
#include "tests/support/fakes/FakeEraser.h"
#include "tests/world/GrassTestIsland.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::testing {
namespace {

struct CapsuleCase {
    const char* name;
    glm::vec2 p;
    EraseData e;
    bool inside;
};

// A point is inside when its distance to the nearest point of the segment is strictly less than
// the radius. At x 2.4 the nearest point is clamped to the end at x 2, 0.4 away, so it is cut; at
// 2.5 the distance equals the radius and it stays. The diagonal row is 0.2 / sqrt 2, about 0.14,
// from its segment. A sweep of zero length holds nothing, whatever its radius.
TEST(GrassCapsuleTest, Table) {
    const CapsuleCase cases[] = {
        {"on the segment", {1.0f, 0.0f}, {{0, 0}, {2, 0}, 0.5f}, true},
        {"just inside the side", {1.0f, 0.49f}, {{0, 0}, {2, 0}, 0.5f}, true},
        {"exactly on the boundary stays", {1.0f, 0.5f}, {{0, 0}, {2, 0}, 0.5f}, false},
        {"boundary beyond the end stays", {2.5f, 0.0f}, {{0, 0}, {2, 0}, 0.5f}, false},
        {"clamped past the end", {2.4f, 0.0f}, {{0, 0}, {2, 0}, 0.5f}, true},
        {"clamped before the start", {-0.4f, 0.0f}, {{0, 0}, {2, 0}, 0.5f}, true},
        {"far past the end", {3.0f, 0.0f}, {{0, 0}, {2, 0}, 0.5f}, false},
        {"zero length holds not even its centre", {1.0f, 1.0f}, {{1, 1}, {1, 1}, 5.0f}, false},
        {"zero radius holds nothing", {1.0f, 0.0f}, {{0, 0}, {2, 0}, 0.0f}, false},
        {"diagonal sweep", {1.0f, 1.2f}, {{0, 0}, {2, 2}, 0.2f}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(GrassMap::CapsuleContains(c.p, c.e), c.inside) << c.name;
}

TEST(GrassMapTest, WorldToTextureRoundsHalvesToEven) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 2);
    island.Start();
    const struct {
        float x;
        int texel;
    } cases[] = {{1.25f, 2}, {1.75f, 4}, {0.25f, 0}, {0.75f, 2}, {1.3f, 3}};
    for (const auto& c : cases) EXPECT_EQ(island.map.WorldToTexture({c.x, c.x}), glm::ivec2(c.texel)) << c.x;
}

// Texels lie 1 / density apart from the area's minimum corner, so at density 4 texel (5, 3) is
// 1.25 and 0.75 metres from (-3, 5).
TEST(GrassMapTest, TexelZeroIsTheAreaCornerAndCarriesItsCellsType) {
    GrassTestIsland island(RectInt(-3, 5, 2, 2), 4);
    island.manager->cells.Set(-3, 5, EGrass::Yellow);
    island.Start();
    EXPECT_EQ(island.map.TextureToWorld(0, 0), glm::vec2(-3.0f, 5.0f));
    EXPECT_EQ(island.map.TextureToWorld(5, 3), glm::vec2(-3.0f + 1.25f, 5.75f));

    std::vector<ErasedTexel> erased;
    auto sub = island.map.ErasedOne().Subscribe([&](const ErasedTexel& e) { erased.push_back(e); });
    FakeEraser eraser;
    // The sweep needs some length, since an eraser that stands still cuts nothing. With radius 0.1
    // and texels 0.25 apart it reaches the corner texel alone.
    eraser.Sweep({-3.0f, 5.0f}, {-2.99f, 5.0f}, 0.1f);
    island.map.AddCircleEraser(eraser);
    island.map.EraseFrame();
    ASSERT_FALSE(erased.empty());
    EXPECT_EQ(erased.front().pos, glm::vec2(-3.0f, 5.0f));
    EXPECT_EQ(erased.front().type, EGrass::Yellow);
    EXPECT_EQ(erased.front().texel, glm::ivec2(0, 0));
    for (const ErasedTexel& e : erased) EXPECT_EQ(island.map.TextureToWorld(e.texel), e.pos);
}

// One cleared texel is the whole island here, so the progress goes to 1, and the pass must still
// announce its count and raise the texture version by exactly one.
TEST(GrassMapTest, APassClearingOneTexelStillCountsAndUploads) {
    GrassTestIsland island(RectInt(0, 0, 1, 1), 1);  // a single texel
    island.Start();
    EXPECT_GT(island.map.Texture().Version(), GrassMaskTexture().Version());  // the built mask went up
    std::vector<int> passes;
    auto sub = island.map.Erased().Subscribe([&](int n) { passes.push_back(n); });
    const auto version = island.map.Texture().Version();
    ASSERT_EQ(island.CutTexel(0, 0), 1);
    EXPECT_EQ(passes, std::vector<int>{1});
    EXPECT_EQ(island.map.ErasedTotal().Value(), 1);
    EXPECT_EQ(island.level->progress.back(), 1.0f);
    EXPECT_EQ(island.map.Texture().Version(), version + 1);
}

// Groups outlive their members. The member count falls to 0 when the eraser is destroyed, and the
// next eraser, which also has no transform, joins the group left behind, so the group count is
// still 1.
TEST(GrassMapTest, AnEraserDestroyedWithoutRemovalStopsCuttingAndItsGroupStays) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 4);
    island.Start();
    auto eraser = std::make_unique<FakeEraser>();
    eraser->Sweep({0.5f, 0.5f}, {3.5f, 0.5f}, 0.4f);
    island.map.AddCircleEraser(*eraser);
    ASSERT_EQ(island.map.MemberCount(), 1u);
    eraser.reset();
    EXPECT_EQ(island.map.MemberCount(), 0u);
    EXPECT_EQ(island.map.EraseFrame(), 0);
    FakeEraser stranger;
    island.map.RemoveCircleEraser(stranger);  // never added: nothing to remove

    FakeEraser next;
    next.Sweep({0.5f, 2.5f}, {3.5f, 2.5f}, 0.4f);
    island.map.AddCircleEraser(next);
    EXPECT_EQ(island.map.GroupCount(), 1u);
    EXPECT_GT(island.map.EraseFrame(), 0);
}

TEST(GrassMapTest, FramePassClearsAnnouncesCountsAndReportsProgress) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 4);  // 16 x 16 texels, all grass
    island.Start();
    ASSERT_EQ(island.level->progress.back(), 0.0f);
    std::vector<int> passes;
    int texels = 0;
    auto a = island.map.Erased().Subscribe([&](int n) { passes.push_back(n); });
    auto b = island.map.ErasedOne().Subscribe([&](const ErasedTexel&) {
        // Subscribers run inside the scan, before the totals change.
        EXPECT_EQ(island.map.ErasedTotal().Value(), 0);
        ++texels;
    });
    FakeEraser eraser;
    eraser.Sweep({1.0f, 1.0f}, {3.0f, 1.0f}, 0.5f);
    island.map.AddCircleEraser(eraser);
    // Read after Start, so the upload of the freshly built mask is not counted against the pass.
    const auto version = island.map.Texture().Version();
    const int cleared = island.map.EraseFrame();

    EXPECT_GT(cleared, 0);
    EXPECT_EQ(texels, cleared);
    EXPECT_EQ(passes, std::vector<int>{cleared});
    EXPECT_EQ(island.map.ErasedTotal().Value(), cleared);
    EXPECT_FLOAT_EQ(island.level->progress.back(), cleared / 256.0f);
    EXPECT_EQ(island.map.Texture().Version(), version + 1);  // one upload for the frame
    // Texel (8, 4) is world (2, 1), on the swept segment; (8, 12) is world (2, 3), two metres off
    // and beyond the 0.5 radius.
    EXPECT_EQ(island.map.Texture().Get(8, 4), 0);
    EXPECT_EQ(island.map.Texture().Get(8, 12), 255);

    // The same sweep again finds nothing standing; an eraser that did not move cuts nothing.
    EXPECT_EQ(island.map.EraseFrame(), 0);
    // Grass still stands around (2, 3), so the zero comes from the sweep having no length. A pass
    // that clears nothing sends no count and uploads nothing.
    eraser.Sweep({2.0f, 3.0f}, {2.0f, 3.0f}, 1.5f);
    EXPECT_EQ(island.map.EraseFrame(), 0);
    EXPECT_EQ(passes.size(), 1u);
    EXPECT_EQ(island.map.Texture().Version(), version + 1);
}

// The two erasers carry different transforms and so form two groups in one pass. Their sweeps
// cross around (1.5, 2), and a texel there must count once, or the total would run ahead of the
// grass really gone.
TEST(GrassMapTest, TexelInsideTwoGroupsIsClearedAndAnnouncedOnce) {
    engine::testing::FramePump pump;
    GrassTestIsland island(RectInt(0, 0, 4, 4), 4);
    island.Start();
    const engine::Transform& toolA = pump.TestScene().CreateGameObject("ToolA").GetTransform();
    const engine::Transform& toolB = pump.TestScene().CreateGameObject("ToolB").GetTransform();
    FakeEraser a(&toolA), b(&toolB);
    a.Sweep({0.5f, 2.0f}, {2.5f, 2.0f}, 0.6f);
    b.Sweep({1.5f, 1.0f}, {1.5f, 3.0f}, 0.6f);
    island.map.AddCircleEraser(a);
    island.map.AddCircleEraser(b);
    std::map<std::pair<float, float>, int> seen;
    auto sub = island.map.ErasedOne().Subscribe([&](const ErasedTexel& e) { ++seen[{e.pos.x, e.pos.y}]; });
    const int cleared = island.map.EraseFrame();
    EXPECT_EQ(static_cast<int>(seen.size()), cleared);
    for (const auto& [pos, n] : seen) EXPECT_EQ(n, 1);
    EXPECT_EQ(island.map.GroupCount(), 2u);
}

// Adding an eraser twice registers it once, so a single removal stops it. A second entry left
// behind would cut the diagonal in the pass below.
TEST(GrassMapTest, DoubleRegistrationLeavesNoGhostAfterOneRemoval) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 4);
    island.Start();
    FakeEraser eraser;
    eraser.Sweep({0.0f, 0.0f}, {3.0f, 3.0f}, 0.5f);
    island.map.AddCircleEraser(eraser);
    island.map.AddCircleEraser(eraser);
    EXPECT_EQ(island.map.MemberCount(), 1u);
    island.map.RemoveCircleEraser(eraser);
    EXPECT_EQ(island.map.MemberCount(), 0u);
    EXPECT_EQ(island.map.EraseFrame(), 0);
    EXPECT_EQ(island.map.GroupCount(), 1u);  // an empty group stays
}

// Unlike the capsule, the rectangle includes its edges. At density 2 its corners fall on texels
// (1, 1) and (3, 2), which gives 3 x 2 = 6 texels, announced row by row with x running fastest.
TEST(GrassMapTest, AreaEraseTakesItsRectanglesEdgesAndClearsEachTexelOnce) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 2);  // 8 x 8 texels
    island.Start();
    std::vector<glm::ivec2> texels;
    auto sub = island.map.ErasedOne().Subscribe([&](const ErasedTexel& e) { texels.push_back(e.texel); });
    const GrassRect rect{{0.5f, 0.5f}, {1.5f, 1.0f}};  // columns 1..3, rows 1..2
    island.map.Erase(rect, [](glm::vec2) { return true; });
    EXPECT_EQ(texels, (std::vector<glm::ivec2>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
    for (const glm::ivec2 t : texels) EXPECT_FALSE(island.Standing(t.x, t.y)) << t.x << "," << t.y;
    for (const glm::ivec2 t : {glm::ivec2(0, 1), glm::ivec2(4, 1), glm::ivec2(1, 0), glm::ivec2(1, 3)})
        EXPECT_TRUE(island.Standing(t.x, t.y)) << t.x << "," << t.y;
    island.map.Erase(rect, [](glm::vec2) { return true; });
    EXPECT_EQ(texels.size(), 6u);
    EXPECT_EQ(island.map.ErasedTotal().Value(), 6);
}

// The GrassErase switch stops area erases but not the frame pass of registered erasers.
TEST(GrassMapTest, AreaEraseFollowsTheGrassEraseSwitch) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 2);
    island.Start();
    const auto inside = [](glm::vec2 p) { return p.x < 2.0f; };
    island.features->State[EFeature::GrassErase]->SetValue(false);
    island.map.Erase({{0, 0}, {4, 4}}, inside);
    EXPECT_EQ(island.map.ErasedTotal().Value(), 0);

    FakeEraser eraser;
    // With radius 0.3 this cuts the column at x 3 alone and stays clear of the x < 2 half, so the
    // area erase below still finds its full 4 x 8 texels standing.
    eraser.Sweep({3.0f, 0.0f}, {3.0f, 3.9f}, 0.3f);
    island.map.AddCircleEraser(eraser);
    EXPECT_GT(island.map.EraseFrame(), 0);  // the frame pass still cuts

    island.features->State[EFeature::GrassErase]->SetValue(true);
    const int before = island.map.ErasedTotal().Value();
    // The far edge at 4 maps to texel 8, one past the last row and column, and adds nothing.
    island.map.Erase({{0, 0}, {4, 4}}, inside);
    EXPECT_EQ(island.map.ErasedTotal().Value(), before + 4 * 8);  // x texels 0..3, all 8 rows
}

// With no grass at all the cleared share would be 0 / 0, so the progress has to come out as a
// plain 0.
TEST(GrassMapTest, IslandWithoutGrassHasProgressZeroNotNaN) {
    GrassTestIsland island(RectInt(0, 0, 3, 3), 4, nullptr, nullptr, EGrass::None);
    island.Start();
    ASSERT_FALSE(island.level->progress.empty());
    EXPECT_FALSE(std::isnan(island.level->progress.back()));
    EXPECT_EQ(island.level->progress.back(), 0.0f);
}

// Ground cut before the save counts as already erased. Of 6 x 5 x 16 = 480 texels the second
// island starts with 480 less the cleared ones standing, and with its total at the cleared number.
TEST(GrassMapTest, ReloadStartsAtTheSavedShare) {
    auto store = std::make_shared<FakeMapSaver>();
    auto profile = std::make_shared<GameProfile>();
    float share = 0;
    int cleared = 0;
    {
        GrassTestIsland first(RectInt(2, 3, 6, 5), 4, store, profile);
        first.Start();
        FakeEraser eraser;
        eraser.Sweep({2.0f, 4.0f}, {7.0f, 6.0f}, 0.8f);
        first.map.AddCircleEraser(eraser);
        cleared = first.map.EraseFrame();
        share = first.level->progress.back();
        first.clock.Advance(5.0);  // the periodic save
    }
    ASSERT_GT(cleared, 0);
    GrassTestIsland second(RectInt(2, 3, 6, 5), 4, store, profile);
    second.Start();
    EXPECT_EQ(second.saver->TotalGrassCount(), 6 * 5 * 16);
    EXPECT_EQ(second.saver->InitGrassCount(), 6 * 5 * 16 - cleared);
    EXPECT_EQ(second.map.ErasedTotal().Value(), cleared);
    // The first progress reported, not the latest: the level must not see a zero before the saved
    // share arrives.
    EXPECT_FLOAT_EQ(second.level->progress.front(), share);
    // Texel (0, 4) is world (2, 4), the start of the first island's sweep.
    EXPECT_EQ(second.map.Texture().Get(0, 4), 0);
}

// Hay goes back on cut texels of its own type. Red does have cut texels, but no entry in the
// island's record, so its 2 saved pieces are skipped with a warning.
TEST(GrassMapTest, RestoresSavedHayOnCutTexelsAndSkipsTypesMissingFromTheRecord) {
    auto store = std::make_shared<FakeMapSaver>();
    auto profile = std::make_shared<GameProfile>();
    {
        GrassTestIsland first(RectInt(0, 0, 4, 2), 2, store, profile);
        first.manager->cells.Set(3, 0, EGrass::Red);  // not in the island's record
        first.Start();
        FakeEraser eraser;
        // Cuts row 0 from x 0 to 3.5, including the Red texels at x 3 and 3.5. With two of them, a
        // warning given per texel would be counted twice below.
        eraser.Sweep({0.0f, 0.2f}, {3.9f, 0.2f}, 0.3f);
        first.map.AddCircleEraser(eraser);
        ASSERT_GT(first.map.EraseFrame(), 0);
        first.saver->SaveDirtyChunks();
    }
    profile->SpawnedHays = {{EGrass::Green, 3}, {EGrass::Red, 2}, {EGrass::Yellow, 4}};
    // Has to exist before the second island starts, since the warning is logged during Start.
    engine::LogCapture log;
    GrassTestIsland second(RectInt(0, 0, 4, 2), 2, store, profile);
    second.manager->cells.Set(3, 0, EGrass::Red);
    std::vector<ErasedTexel> restored;
    auto sub = second.map.OnRestoreBlock().Subscribe([&](const ErasedTexel& e) { restored.push_back(e); });
    second.Start();

    ASSERT_EQ(restored.size(), 3u);  // Yellow has no cut texels, Red is not restorable
    for (const auto& r : restored) {
        EXPECT_EQ(r.type, EGrass::Green);
        EXPECT_LT(r.pos.x, 3.0f);
        EXPECT_EQ(second.map.Texture().Get(second.map.WorldToTexture(r.pos).x, second.map.WorldToTexture(r.pos).y), 0);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Red is missing from the island's LevelGenConfig"));
    const auto lines = log.Lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const engine::LogLine& l) { return l.text.find("Red is missing") != std::string::npos; }),
        1);  // once, however many of its texels are cut
}

// Red again has cut texels and no record, but with 0 saved there is nothing to place, so the
// warning must stay away.
TEST(GrassMapTest, RestoresAsManyPiecesAsSavedAndAsksNothingOfTypesWithoutHay) {
    for (const int saved : {1, 2}) {
        auto store = std::make_shared<FakeMapSaver>();
        auto profile = std::make_shared<GameProfile>();
        {
            GrassTestIsland first(RectInt(0, 0, 4, 2), 2, store, profile);
            first.manager->cells.Set(3, 0, EGrass::Red);  // not in the island's record
            first.Start();
            FakeEraser eraser;
            eraser.Sweep({0.0f, 0.2f}, {3.9f, 0.2f}, 0.3f);
            first.map.AddCircleEraser(eraser);
            ASSERT_GT(first.map.EraseFrame(), 0);
            first.saver->SaveDirtyChunks();
        }
        profile->SpawnedHays = {{EGrass::Green, saved}, {EGrass::Red, 0}};
        engine::LogCapture log;
        GrassTestIsland second(RectInt(0, 0, 4, 2), 2, store, profile);
        second.manager->cells.Set(3, 0, EGrass::Red);
        std::vector<ErasedTexel> restored;
        auto sub = second.map.OnRestoreBlock().Subscribe([&](const ErasedTexel& e) { restored.push_back(e); });
        second.Start();
        ASSERT_EQ(restored.size(), static_cast<size_t>(saved));
        for (const auto& r : restored) {
            EXPECT_FALSE(second.Standing(r.texel.x, r.texel.y));
            EXPECT_EQ(second.map.TextureToWorld(r.texel), r.pos);
        }
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Red is missing")) << saved;  // none of it to restore
    }
}

// A whole island of 8 x 8 cells at density 2 mowed and saved, then loaded with `saved` Green hay.
struct MowedIsland {
    // Store and profile outlive the island built in the constructor and carry what it cut to the
    // island a test builds next.
    std::shared_ptr<FakeMapSaver> store = std::make_shared<FakeMapSaver>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    MowedIsland() {
        GrassTestIsland first(RectInt(0, 0, 8, 8), 2, store, profile);
        first.Start();
        FakeEraser eraser;
        // The farthest texel row is 4 metres from this line and the radius is 7, so one pass
        // clears all 16 x 16 texels.
        eraser.Sweep({-1.0f, 4.0f}, {9.0f, 4.0f}, 7.0f);
        first.map.AddCircleEraser(eraser);
        first.map.EraseFrame();
        first.saver->SaveDirtyChunks();
    }
};

// Without a hay config the cap is one hay per cut texel, here 256. Start places a first batch and
// leaves the rest pending, so the two are added up.
TEST(GrassMapTest, ASavedHayCountBeyondTheCutGroundIsCappedWithAWarning) {
    MowedIsland mowed;
    mowed.profile->SpawnedHays = {{EGrass::Green, 2000000000}};
    engine::LogCapture log;
    GrassTestIsland second(RectInt(0, 0, 8, 8), 2, mowed.store, mowed.profile);
    ASSERT_EQ(second.map.Texture().Width(), 0);
    int restored = 0;
    auto sub = second.map.OnRestoreBlock().Subscribe([&](const ErasedTexel&) { ++restored; });
    second.Start();
    ASSERT_EQ(second.map.ErasedTotal().Value(), 16 * 16);
    // No more hay than cut texels of the type; the profile keeps the capped count.
    EXPECT_EQ(restored + second.map.PendingRestoreCount(), 16 * 16);
    EXPECT_EQ(mowed.profile->SpawnedHays.at(EGrass::Green), 16 * 16);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "more than its cut grass can have made"));
}

TEST(GrassMapTest, WithTheHayConfigTheCapIsTheCutAreaPerHay) {
    MowedIsland mowed;
    mowed.profile->SpawnedHays = {{EGrass::Green, 1000}};
    GrassTestIsland second(RectInt(0, 0, 8, 8), 2, mowed.store, mowed.profile);
    second.hayConfig = std::make_shared<HayConfig>();
    second.hayConfig->GrassCellsIn1hay = 2.0f;
    second.Start();
    // 64 cells cut at two cells a hay: 32, and one for the spawner's rounding allowance.
    EXPECT_EQ(mowed.profile->SpawnedHays.at(EGrass::Green), 33);
}

// 30 is under the cap of 33, so the saved count is kept. All 30 are back when Start returns, which
// holds while RestorePerFrame is at least 30.
TEST(GrassMapTest, ASavedCountWithinTheCapIsRestoredWhole) {
    MowedIsland mowed;
    mowed.profile->SpawnedHays = {{EGrass::Green, 30}};
    engine::LogCapture log;
    GrassTestIsland second(RectInt(0, 0, 8, 8), 2, mowed.store, mowed.profile);
    second.hayConfig = std::make_shared<HayConfig>();
    second.hayConfig->GrassCellsIn1hay = 2.0f;
    int restored = 0;
    auto sub = second.map.OnRestoreBlock().Subscribe([&](const ErasedTexel&) { ++restored; });
    second.Start();
    EXPECT_EQ(restored, 30);
    EXPECT_EQ(mowed.profile->SpawnedHays.at(EGrass::Green), 30);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "more than its cut grass"));
}

TEST(GrassMapTest, RestoringALotOfHayIsSpreadOverFrames) {
    MowedIsland mowed;
    mowed.profile->SpawnedHays = {{EGrass::Green, 200}};
    GrassTestIsland second(RectInt(0, 0, 8, 8), 2, mowed.store, mowed.profile);
    int restored = 0;
    auto sub = second.map.OnRestoreBlock().Subscribe([&](const ErasedTexel&) { ++restored; });
    second.Start();
    EXPECT_EQ(restored, GrassMap::RestorePerFrame);
    EXPECT_EQ(second.map.PendingRestoreCount(), 200 - GrassMap::RestorePerFrame);
    int frames = 0;
    // The limit of 100 ends the loop should the pending count stop falling.
    while (second.map.PendingRestoreCount() > 0 && frames < 100) {
        const int before = restored;
        second.map.RestoreSome();
        EXPECT_LE(restored - before, GrassMap::RestorePerFrame);
        ++frames;
    }
    EXPECT_EQ(restored, 200);
    // Start has already taken one batch, so this is the number of batches, rounded up, less one.
    // At 64 a frame, say, 200 splits into 64 + 64 + 64 + 8, which leaves 3 calls after Start, and
    // 199 / 64 is 3.
    EXPECT_EQ(frames, (200 - 1) / GrassMap::RestorePerFrame);
}

}  // namespace
}  // namespace game::testing
