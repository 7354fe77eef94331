/*
 * Checks how the grass mask is kept as stored chunks: generated on a first visit, loaded on a
 * later one, and written again where grass is cut. The mask has one byte per texel when loaded; a
 * stored chunk packs one bit per texel into 64 x 64 bytes, so it covers 512 x 64 texels. Cuts mark
 * chunks dirty, and a periodic tick, a focus loss or a quit writes them. GrassTestIsland wires
 * manager, map, saver and fake store; changes to its inputs come before Start, and sharing one
 * store between two islands plays a second visit.
 */
#include "tests/support/fakes/FakeEraser.h"
#include "tests/support/fakes/FakeMaskView.h"
#include "tests/world/GrassTestIsland.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// Reads a chunk back through the store's own loader, so tests see raw bytes and not the stored
// text.
std::vector<std::uint8_t> Stored(const FakeMapSaver& store, glm::ivec2 chunk) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(store.TryLoadChunk(chunk, bytes));
    return bytes;
}

TEST(GrassMapSaverTest, FirstVisitGeneratesFromCellsAndWritesEveryChunk) {
    GrassTestIsland island(RectInt(0, 0, 70, 9), 8);  // 560 x 72 texels: 70 bytes -> 2 x 2 chunks
    // An empty cell takes 8 x 8 = 64 texels out of the count, hence 70 * 9 - 1 cells of 64 below.
    island.manager->cells.Set(0, 0, EGrass::None);
    island.Start();
    EXPECT_EQ(island.saver->ChunkCount(), glm::ivec2(2, 2));
    EXPECT_EQ(island.saver->TotalGrassCount(), (70 * 9 - 1) * 64);
    EXPECT_EQ(island.saver->InitGrassCount(), island.saver->TotalGrassCount());
    EXPECT_EQ(island.store->writes, 4);
    EXPECT_EQ(island.store->store.count("GrassChunk__1_1"), 1u);
    // 4096 bytes in Base64: 1366 groups of 4 characters, the last one padded.
    EXPECT_EQ(island.store->store.at("GrassChunk__0_0").size(), 5464u);
    EXPECT_FALSE(island.Standing(0, 0));
    EXPECT_TRUE(island.Standing(8, 0));
    const auto first = Stored(*island.store, {0, 0});
    EXPECT_EQ(first[0], 0);  // the cell without grass
    EXPECT_EQ(first[1], 0xFF);
    // Bytes run along a row and rows are 64 bytes apart: row 7 is the last of the empty cell, row
    // 8 belongs to the next cell along z.
    EXPECT_EQ(first[7 * 64], 0);
    EXPECT_EQ(first[8 * 64], 0xFF);
    // Generating leaves its chunks dirty: the first tick writes them again.
    EXPECT_EQ(island.saver->DirtyChunks().size(), 4u);
    island.clock.Advance(5.0);
    EXPECT_EQ(island.store->writes, 8);
    EXPECT_EQ(island.profileManager->throttled, 1);
}

// Width rounds up from texels to bytes and again from bytes to chunks of 64; height rounds up from
// rows. So 65 m at density 8 is 65 bytes and 2 chunks, while 65 rows at density 1 make 2 chunk
// rows.
TEST(GrassMapSaverTest, ChunkCountsFollowTheMaskSize) {
    const struct {
        const char* name;
        RectInt area;
        int density;
        glm::ivec2 chunks;
    } cases[] = {
        {"one texel", RectInt(0, 0, 1, 1), 1, {1, 1}},
        {"one byte", RectInt(0, 0, 2, 2), 4, {1, 1}},
        {"no grass area", RectInt(0, 0, 0, 0), 4, {0, 0}},
        {"a byte past one chunk column", RectInt(0, 0, 65, 1), 8, {2, 1}},
        {"a row past one chunk row", RectInt(0, 0, 1, 65), 1, {1, 2}},
    };
    for (const auto& c : cases) {
        GrassTestIsland island(c.area, c.density);
        island.Start();
        EXPECT_EQ(island.saver->ChunkCount(), c.chunks) << c.name;
        EXPECT_EQ(island.store->writes, c.chunks.x * c.chunks.y) << c.name;
        EXPECT_EQ(island.saver->InitGrassCount(), island.saver->TotalGrassCount()) << c.name;
    }
}

TEST(GrassMapSaverTest, ChunksStoredBeyondTheIslandsAreNotItsOwn) {
    auto store = std::make_shared<FakeMapSaver>();
    // These zeros would read as cut grass, and counting these chunks as a visit would skip the
    // generating; the island of 8 x 8 texels owns chunk (0, 0) alone.
    store->SaveChunk({1, 0}, std::vector<std::uint8_t>(4096, 0));
    store->SaveChunk({0, 1}, std::vector<std::uint8_t>(4096, 0));
    GrassTestIsland island(RectInt(0, 0, 2, 2), 4, store);  // one chunk
    island.Start();
    EXPECT_EQ(island.saver->InitGrassCount(), 64);  // generated, as on a first visit
    EXPECT_TRUE(island.Standing(0, 0));
}

TEST(GrassMapSaverTest, EveryWriteIsAWholeChunkOncePooledBuffersComeBack) {
    GrassTestIsland island(RectInt(0, 0, 70, 9), 8);  // 2 x 2 chunks
    island.Start();
    // SaveAllChunks writes dirty or not: 4 chunks from the start and 3 rounds of 4 make 16.
    for (int i = 0; i < 3; ++i) island.saver->SaveAllChunks();  // past the ten pooled buffers
    EXPECT_EQ(island.store->writes, 16);
    for (const auto& [key, value] : island.store->store) EXPECT_EQ(value.size(), 5464u) << key;
    EXPECT_EQ(Stored(*island.store, {1, 1})[0], 0xFF);
}

TEST(GrassMapSaverTest, WorkedBitByteChunkExample) {
    GrassTestIsland island(RectInt(0, 0, 2, 9), 8);  // 16 x 72 texels
    island.Start();
    island.saver->SaveDirtyChunks();
    island.store->written.clear();

    // Texel (13, 70) is bit 13 % 8 = 5 of byte 13 / 8 = 1, so its value is 32. Row 70 is row 6 of
    // chunk (0, 1), and 6 * 64 + 1 = 385.
    ASSERT_EQ(island.CutTexel(13, 70), 1);
    ASSERT_EQ(island.saver->DirtyChunks(), std::vector<glm::ivec2>{glm::ivec2(0, 1)});
    EXPECT_EQ(GrassMapSaver::ChunkIndex({1, 70}), 385);
    // Filled with a pattern first, to show that FillChunk writes the bytes outside the map as
    // well; the map is only 2 bytes wide.
    std::vector<std::uint8_t> packed(4096, 0xAA);
    island.saver->FillChunk({0, 1}, packed.data());  // straight from the map's bytes
    EXPECT_EQ(packed[385], 0xFF & ~32);
    EXPECT_EQ(packed[2], 0);  // right of the map
    island.saver->SaveDirtyChunks();
    const auto bytes = Stored(*island.store, {0, 1});
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(bytes[385], 0xFF & ~32);
    EXPECT_EQ(bytes[384], 0xFF);
}

TEST(GrassMapSaverTest, CutsArriveThroughErasedOneAndMarkTheirChunkOnce) {
    GrassTestIsland island(RectInt(0, 0, 70, 9), 8);  // 2 x 2 chunks
    island.Start();
    island.saver->SaveDirtyChunks();
    FakeEraser eraser;
    // At density 8 texels lie 0.125 m apart, so a circle of 0.05 m with a sweep of 0.01 m reaches
    // one texel.
    const glm::vec2 p = island.map.TextureToWorld(13, 70);
    eraser.Sweep(p, p + glm::vec2(0.01f, 0.0f), 0.05f);
    island.map.AddCircleEraser(eraser);
    ASSERT_EQ(island.map.EraseFrame(), 1);
    EXPECT_EQ(island.map.EraseFrame(), 0);  // already cut: nothing changes
    EXPECT_FALSE(island.Standing(13, 70));
    EXPECT_EQ(island.saver->DirtyChunks(), std::vector<glm::ivec2>{glm::ivec2(0, 1)});
    ASSERT_EQ(island.CutTexel(20, 71), 1);  // the same chunk's last row
    EXPECT_EQ(island.saver->DirtyChunks().size(), 1u);
    ASSERT_EQ(island.CutTexel(512, 0), 1);  // the first texel of chunk (1, 0)
    EXPECT_EQ(island.saver->DirtyChunks(), (std::vector<glm::ivec2>{{0, 1}, {1, 0}}));
}

TEST(GrassMapSaverTest, MaskAThousandTexelsWidePadsTheSecondChunkColumn) {
    GrassTestIsland island(RectInt(0, 0, 125, 1), 8);  // 1000 x 8 texels
    island.Start();
    EXPECT_EQ(island.saver->MapRect().size, glm::ivec2(125, 8));
    EXPECT_EQ(island.saver->ChunkCount(), glm::ivec2(2, 1));
    // 1000 texels are 125 bytes. The second column starts at byte 64 and holds 61 of them, 0 to
    // 60; the rest of each row is padding and has to be zero.
    const auto bytes = Stored(*island.store, {1, 0});
    for (int row = 0; row < 64; ++row)
        for (int x = 61; x < 64; ++x) EXPECT_EQ(bytes[row * 64 + x], 0) << row << "," << x;
    EXPECT_EQ(bytes[60], 0xFF);
    EXPECT_EQ(bytes[8 * 64], 0);  // rows below the map
}

TEST(GrassMapSaverTest, TravelDeletesEveryChunkAndNothingIsWrittenAfter) {
    GrassTestIsland island(RectInt(0, 0, 70, 9), 8);
    island.profile->SpawnedHays = {{EGrass::Green, 5}};
    island.Start();
    FakeEraser eraser;
    eraser.Sweep({1.0f, 1.0f}, {60.0f, 8.0f}, 1.0f);
    island.map.AddCircleEraser(eraser);
    ASSERT_GT(island.map.EraseFrame(), 0);

    ASSERT_FALSE(island.saver->DirtyChunks().empty());
    // The keys hold chunk numbers and nothing of the island, so anything written after the travel
    // would be taken for the next island's grass.
    island.level->travel.Execute(2);
    EXPECT_TRUE(island.store->store.empty());
    EXPECT_TRUE(island.profile->SpawnedHays.empty());
    EXPECT_TRUE(island.saver->DirtyChunks().empty());
    const int writes = island.store->writes;
    // A pending tick, more cuts and a focus loss before the scene unloads write nothing.
    eraser.Sweep({1.0f, 8.0f}, {60.0f, 1.0f}, 1.0f);
    island.map.EraseFrame();
    island.clock.Advance(5.0);
    island.appEvents->SetFocused(false);
    EXPECT_EQ(island.store->writes, writes);
    EXPECT_TRUE(island.store->store.empty());
}

TEST(GrassMapSaverTest, FocusLossAndQuitWriteDirtyChunksWithAForcedSave) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 4);
    island.Start();
    island.saver->SaveDirtyChunks();
    const int writes = island.store->writes;
    island.appEvents->SetFocused(false);  // nothing dirty: nothing to force
    island.appEvents->SetFocused(true);
    EXPECT_EQ(island.profileManager->forced, 0);
    ASSERT_EQ(island.CutTexel(1, 1), 1);
    island.appEvents->SetFocused(false);
    EXPECT_EQ(island.store->writes, writes + 1);
    EXPECT_EQ(island.profileManager->forced, 1);
    // Row 1 starts at byte 64, and texel 1 is the bit of value 2; a clear bit means cut.
    EXPECT_FALSE(Stored(*island.store, {0, 0})[64] & 2);

    island.appEvents->SetFocused(true);
    ASSERT_EQ(island.CutTexel(2, 2), 1);
    island.appEvents->RequestQuit(engine::EQuitReason::WindowClosed);
    EXPECT_EQ(island.store->writes, writes + 2);
    EXPECT_EQ(island.profileManager->forced, 2);
}

TEST(GrassMapSaverTest, AfterDisposeNothingIsFollowedOrWritten) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 4);
    island.Start();
    island.saver->SaveDirtyChunks();
    const int writes = island.store->writes;
    // The saver lets go of the map, the clock, the app events and the level, so each of the four
    // triggers below has to pass without effect.
    island.saver->Dispose();
    ASSERT_EQ(island.CutTexel(1, 1), 1);
    EXPECT_TRUE(island.saver->DirtyChunks().empty());
    island.clock.Advance(5.0);
    island.appEvents->SetFocused(false);
    island.level->travel.Execute(2);
    EXPECT_EQ(island.store->writes, writes);
    EXPECT_EQ(island.store->store.size(), 1u);  // not even the travel's deletion
    EXPECT_EQ(island.profileManager->throttled, 1);
    EXPECT_EQ(island.profileManager->forced, 0);
}

TEST(GrassMapSaverTest, WithoutASchedulerOnlyAFocusLossOrQuitWrites) {
    GrassTestIsland island(RectInt(0, 0, 2, 2), 4);  // 8 x 8 texels
    // The island is not started; a second saver with a null scheduler works on its store and this
    // fake view.
    auto view = std::make_shared<FakeMaskView>(glm::ivec2(8, 8));
    engine::LogCapture log;
    GrassMapSaver saver(GrassMapSaver::Collaborators{island.manager, view, island.level, island.saverConfig,
                                                     island.profile, island.profileManager, island.grassConfig,
                                                     island.store, nullptr, island.appEvents});
    saver.Initialize();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no frame scheduler"));
    EXPECT_EQ(saver.InitGrassCount(), 0);  // nothing loaded yet
    // Loading is a step of its own after Initialize, and the standing count is filled in here.
    saver.LoadMask(view->bytes, view->size);
    EXPECT_EQ(saver.InitGrassCount(), 64);
    const int writes = island.store->writes;
    saver.SaveDirtyChunks();
    view->Cut({1, 1});
    ASSERT_EQ(saver.DirtyChunks().size(), 1u);
    island.appEvents->SetFocused(false);
    EXPECT_TRUE(saver.DirtyChunks().empty());
    EXPECT_EQ(island.store->writes, writes + 2);
    EXPECT_EQ(island.profileManager->forced, 1);
}

TEST(GrassMapSaverTest, PeriodicSaveRunsOnlyWithDirtyChunks) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 4);
    island.Start();
    island.clock.Advance(5.0);  // the generated chunks
    const int writes = island.store->writes;
    island.clock.Advance(5.0);
    EXPECT_EQ(island.store->writes, writes);
    ASSERT_EQ(island.CutTexel(0, 0), 1);
    island.clock.Advance(4.0);
    EXPECT_EQ(island.store->writes, writes);
    island.clock.Advance(1.0);
    EXPECT_EQ(island.store->writes, writes + 1);
    EXPECT_EQ(island.profile->SavedLevel, island.profile->LevelNumber.Value());
}

TEST(GrassMapSaverTest, DamagedChunksAreLoggedAndStandAgain) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first text does not decode at all; the second decodes, but to 100 bytes where a chunk
    // has 4096.
    const Case cases[] = {{"not Base64", "@@not base64@@"}, {"short", engine::Base64Encode(std::string(100, '\0'))}};
    for (const auto& c : cases) {
        // Both islands share this store; the first one only fills it and is gone before the second
        // loads.
        auto store = std::make_shared<FakeMapSaver>();
        {
            GrassTestIsland first(RectInt(0, 0, 70, 9), 8, store);
            first.Start();
        }
        // Chunk (1, 0) all cut, chunk (0, 0) damaged.
        store->SaveChunk({1, 0}, std::vector<std::uint8_t>(4096, 0));
        store->store["GrassChunk__0_0"] = c.text;
        engine::LogCapture log;
        GrassTestIsland second(RectInt(0, 0, 70, 9), 8, store);
        const int writes = store->writes;
        second.Start();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "chunk (0, 0)")) << c.name;
        EXPECT_TRUE(second.Standing(5, 5)) << c.name;            // damaged: standing
        EXPECT_FALSE(second.Standing(64 * 8 + 1, 5)) << c.name;  // stored cut
        EXPECT_TRUE(second.Standing(10, 70)) << c.name;          // intact chunk (0, 1)
        // Chunk (0, 0) stands whole with 512 x 64 texels, chunk (1, 0) adds none, and the 8 rows
        // past row 63 add 560 each.
        EXPECT_EQ(second.saver->InitGrassCount(), (64 * 8) * 64 + 560 * 8) << c.name;
        // Only the damaged chunk is due to be written again.
        EXPECT_EQ(second.saver->DirtyChunks(), std::vector<glm::ivec2>{glm::ivec2(0, 0)}) << c.name;
        EXPECT_EQ(store->writes, writes) << c.name;
    }
}

TEST(GrassMapSaverTest, AMissingChunkAmongStoredOnesStandsAndIsWrittenAgain) {
    auto store = std::make_shared<FakeMapSaver>();
    {
        GrassTestIsland first(RectInt(0, 0, 70, 9), 8, store);
        first.Start();
    }
    store->SaveChunk({1, 0}, std::vector<std::uint8_t>(4096, 0));
    // Three other chunks are still stored, so this is not a first visit: the gap alone is filled
    // with standing grass and marked dirty, and the cut chunk keeps its cuts.
    store->store.erase("GrassChunk__0_0");
    GrassTestIsland second(RectInt(0, 0, 70, 9), 8, store);
    second.Start();
    EXPECT_TRUE(second.Standing(5, 5));
    EXPECT_FALSE(second.Standing(64 * 8 + 1, 5));
    EXPECT_EQ(second.saver->DirtyChunks(), std::vector<glm::ivec2>{glm::ivec2(0, 0)});
}

TEST(GrassMapSaverTest, StandingCountIgnoresPaddingBits) {
    auto store = std::make_shared<FakeMapSaver>();
    // 3 m at density 4: 12 texels wide, two bytes per row, the second only half used.
    store->SaveChunk({0, 0}, std::vector<std::uint8_t>(4096, 0xFF));
    GrassTestIsland island(RectInt(0, 0, 3, 2), 4, store);
    island.Start();
    // The stored bytes hold 16 set bits per row, 4 of them past the edge; counting those would
    // give 128, above the total of 96.
    EXPECT_EQ(island.saver->InitGrassCount(), 12 * 8);
    EXPECT_EQ(island.saver->TotalGrassCount(), 12 * 8);
    EXPECT_EQ(island.map.ErasedTotal().Value(), 0);
}

TEST(GrassMapSaverTest, PaddingBitsNeitherSpillIntoTheNextRowNorAreWrittenBack) {
    auto store = std::make_shared<FakeMapSaver>();
    // 12 x 68 texels: chunk (0, 0) stored all set, chunk (0, 1) stored all cut.
    store->SaveChunk({0, 0}, std::vector<std::uint8_t>(4096, 0xFF));
    store->SaveChunk({0, 1}, std::vector<std::uint8_t>(4096, 0));
    GrassTestIsland island(RectInt(0, 0, 3, 17), 4, store);
    island.Start();
    EXPECT_TRUE(island.Standing(11, 63));
    // The 4 surplus bits of row 63 must not run on into row 64, which is stored as cut in the next
    // chunk.
    EXPECT_FALSE(island.Standing(0, 64));
    EXPECT_EQ(island.saver->InitGrassCount(), 12 * 64);
    island.saver->SaveChunk({0, 0});
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(store->TryLoadChunk({0, 0}, bytes));
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x0F);  // only the texels of the mask are stored
    EXPECT_EQ(bytes[2], 0);
}

TEST(GrassMapSaverTest, WithoutALevelOfDetailNothingCountsAndNothingStands) {
    GrassTestIsland island(RectInt(0, 0, 4, 4), 2);
    // Cleared before Start, so the mask is laid out with no level to take a density from.
    island.grassConfig->LODs.clear();
    island.Start();
    EXPECT_EQ(island.saver->TotalGrassCount(), 0);
    EXPECT_EQ(island.saver->InitGrassCount(), 0);
    EXPECT_FALSE(island.Standing(0, 0));
}

TEST(GrassMapSaverTest, AMaskThatIsNotTheAreasIsRefusedAndLeftAlone) {
    GrassTestIsland island(RectInt(0, 0, 2, 2), 4);  // 8 x 8 texels
    island.Start();
    const int writes = island.store->writes;
    // Two of the cases pass a weaker check: 8 x 7 comes with the 64 bytes of the right size, and
    // -8 * -8 is 64 too, so comparing the byte count alone is not enough.
    const struct {
        const char* name;
        glm::ivec2 size;
        size_t bytes;
    } cases[] = {{"too few bytes", {8, 8}, 63}, {"another size", {8, 7}, 64}, {"negative", {-8, -8}, 64}};
    for (const auto& c : cases) {
        // LoadMask gets a mask it can write to; the filler of 7 shows whether a refused one was
        // touched.
        std::vector<std::uint8_t> mask(c.bytes, 7);
        engine::LogCapture log;
        island.saver->LoadMask(mask, c.size);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not the grass area's")) << c.name;
        EXPECT_EQ(std::count(mask.begin(), mask.end(), 7), static_cast<long>(c.bytes)) << c.name;
    }
    EXPECT_EQ(island.store->writes, writes);
    EXPECT_EQ(island.saver->InitGrassCount(), 64);
}

TEST(GrassMapSaverTest, ReadsAnyMaskViewAndIgnoresTexelsOutsideIt) {
    GrassTestIsland island(RectInt(0, 0, 2, 9), 8);  // 16 x 72 texels: chunks (0, 0) and (0, 1)
    auto view = std::make_shared<FakeMaskView>(glm::ivec2(16, 72));
    GrassMapSaver saver(GrassMapSaver::Collaborators{island.manager, view, island.level, island.saverConfig,
                                                     island.profile, island.profileManager, island.grassConfig,
                                                     island.store, island.clock.scheduler, island.appEvents});
    saver.Initialize();
    saver.LoadMask(view->bytes, view->size);
    EXPECT_EQ(saver.InitGrassCount(), 16 * 72);
    EXPECT_EQ(island.store->writes, 2);
    saver.SaveDirtyChunks();

    // One step past each edge of the 16 x 72 mask. Without a range check (16, 5) would still land
    // in chunk (0, 0), whose bytes reach to texel 511.
    for (const glm::ivec2 t : {glm::ivec2(-1, 5), glm::ivec2(5, -1), glm::ivec2(16, 5), glm::ivec2(5, 72)})
        view->erased.Execute(ErasedTexel{{}, EGrass::Green, t});
    EXPECT_TRUE(saver.DirtyChunks().empty());

    view->Cut({13, 70});
    ASSERT_EQ(saver.DirtyChunks(), std::vector<glm::ivec2>{glm::ivec2(0, 1)});
    saver.SaveDirtyChunks();
    const auto bytes = Stored(*island.store, {0, 1});
    EXPECT_EQ(bytes[385], 0xFF & ~32);
    EXPECT_EQ(bytes[384], 0xFF);
}

TEST(GrassMapSaverTest, LoadingCompleteSeedsEmptySpawnedHays) {
    GrassTestIsland island(RectInt(0, 0, 2, 2), 2);
    island.Start();
    island.level->loadingComplete.Execute();
    // One entry for each of the 21 grass values but None.
    EXPECT_EQ(island.profile->SpawnedHays.size(), 20u);
    EXPECT_EQ(island.profile->SpawnedHays.count(EGrass::None), 0u);
    // A list that has entries is left as it is, even with the other grasses absent from it.
    island.profile->SpawnedHays = {{EGrass::Red, 2}};
    island.level->loadingComplete.Execute();
    EXPECT_EQ(island.profile->SpawnedHays.size(), 1u);
}

}  // namespace
}  // namespace game::testing
