/*
 * Tests stored island data from two sides. GameIslands loads the real configuration and islands,
 * checks that each island agrees with itself and with the grass types, then generates it again
 * from its settings and compares the text. IslandFiles works in a temporary folder, where it saves
 * a small sample, damages its text or values, and checks what the loader accepts or names as
 * wrong. Both fixtures set the asset root first, because the later loads resolve their names
 * against it.
 */
#include "world/gen/GenerationAssets.h"
#include "world/gen/GroundTexGen.h"
#include "world/gen/IslandData.h"
#include "world/gen/LevelGen.h"

#include "core/config/config_fields.h"
#include "engine/serial/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;

// The environment variable wins over the search that starts at the executable's folder.
fs::path AssetsRoot() {
    if (const char* env = std::getenv("MOWLAND_ASSETS")) return env;
    return engine::Assets::FindRoot(engine::Assets::ExeDir());
}

// Binary mode keeps line endings as stored, which the exact text comparison relies on. A file that
// can't be opened gives an empty string, so the comparison fails without an exception.
std::string ReadText(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class GameIslands : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // loaded configuration.
        ASSERT_FALSE(AssetsRoot().empty());
        assets.SetRoot(AssetsRoot());
        ASSERT_TRUE(assets.LoadRecord("config", "Scenes", scenes, errors)) << errors.Joined();
        ASSERT_TRUE(assets.LoadRecord("config", "GrassTypes", *grassTypes, errors)) << errors.Joined();
        ASSERT_TRUE(GenerationAssets::LoadGenerationConfig(*generation, errors, assets)) << errors.Joined();
    }

    engine::Assets assets;
    engine::RecordErrors errors;
    ScenesConfig scenes;
    std::shared_ptr<GrassTypesConfig> grassTypes = std::make_shared<GrassTypesConfig>();
    std::shared_ptr<GenerationConfig> generation = std::make_shared<GenerationConfig>();
};

TEST_F(GameIslands, EveryIslandSceneHasALoadableIsland) {
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(scenes.Islands.empty());
    int previousArea = 0;
    for (const std::string& name : scenes.Islands) {
        IslandData data;
        ASSERT_TRUE(LoadIslandData(name, data, errors, assets)) << errors.Joined();
        EXPECT_EQ(data.Name, name);
        EXPECT_FALSE(data.IslandCells.empty()) << name;
        EXPECT_FALSE(data.GrassBlocks.empty()) << name;
        // Islands grow from the first to the last.
        EXPECT_GT(static_cast<int>(data.GrassBlocks.size()), previousArea) << name;
        previousArea = static_cast<int>(data.GrassBlocks.size());
        // The map is rebuilt from the stored cells, so the loop checks two separately stored lists
        // against each other: grass must lie on land. Its type must also be known to both the
        // island's level and the shared grass configuration.
        const Map<ECell> island = data.BuildIslandMap();
        for (const auto& b : data.GrassBlocks) {
            EXPECT_EQ(island.GetSafe(b.Pos), ECell::Island) << name;
            EXPECT_NE(data.Level.Find(b.Type), nullptr) << name;
            EXPECT_TRUE(grassTypes->Types.contains(b.Type)) << name;
        }
        // The ground shows its grass colours.
        GroundTexGen tex(grassTypes, data.GrassBlocks);
        tex.Start();
        ASSERT_TRUE(tex.Texture());
        EXPECT_GT(tex.Texture()->Width, 0);
    }
    // Also tries the overload that takes a number. The temporary lives until the end of the full
    // expression, long enough to receive the data, which is then dropped.
    EXPECT_TRUE(LoadIslandData(1, *std::make_unique<IslandData>(), errors, assets)) << errors.Joined();
}

TEST_F(GameIslands, StoredIslandsAreWhatTheirSettingsGenerate) {
    for (const std::string& name : scenes.Islands) {
        LevelGenSettings settings;
        ASSERT_TRUE(GenerationAssets::LoadLevelGenSettings(name, *generation, settings, errors, assets))
            << errors.Joined();
        auto level = std::make_shared<LevelGenConfig>(settings.Level);
        engine::Random random;
        LevelGen gen(level, generation, grassTypes, random);
        // Both overrides must be in place before Generate() runs. An empty scheme name means there
        // is no scheme override.
        gen.SetStyleOverride(settings.StyleOverride);
        if (!settings.SchemeOverride.empty()) gen.SetSchemeOverride(*generation->FindScheme(settings.SchemeOverride));
        gen.Generate();
        // Compares whole texts, so a change to the generator, the settings or the text format
        // shows up here until the stored islands are regenerated. The check is not fatal, so one
        // run lists each island that differs.
        EXPECT_EQ(IslandDataText(MakeIslandData(name, gen)), ReadText(assets.PathOf(IslandData::kFolder, name)))
            << name << " differs from its settings: regenerate with mowland-islandgen";
    }
}

class IslandFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes whole.
        root = fs::temp_directory_path() / fs::path("mowland_island_tests_" + std::to_string(::getpid()));
        fs::create_directories(root / "islands");
        assets.SetRoot(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on file before a
        // test loads it.
        std::ofstream(root / "islands" / (name + ".json")) << text;
    }

    fs::path root;
    engine::Assets assets;
    engine::RecordErrors errors;
};

// A small island that loads as it stands, so a test that changes one thing knows what caused the
// refusal. The values fit together: with a 2 by 2 digger, Pos -2 gives MiniPos -1, and both grass
// blocks lie within that one cell. Negative numbers, a fraction and mixed flags give the round
// trip something to lose.
IslandData Sample() {
    IslandData d;
    d.Name = "Sample";
    d.Level.Seed = -5;
    d.Level.Grass = {{EGrass::Green, 1, 1.5f, 8}, {EGrass::DarkGray, 9, 2, 4}};
    d.IslandRect = RectInt(-2, 0, 4, 4);
    d.DiggerSize = {2, 2};
    d.Style = EIslandGenStyle::MirrorEven;
    d.Scheme = "S";
    IslandCellData cell;
    cell.Pos = {-2, 0};
    cell.MiniPos = {-1, 0};
    cell.Scale = {2, 2};
    cell.SideActive = {true, true, true, false};
    cell.DownCollider = false;
    d.IslandCells = {cell};
    d.GrassBlocks = {{{-2, 0}, EGrass::Green, false, true}, {{-1, 1}, EGrass::DarkGray, true, false}};
    return d;
}

TEST_F(IslandFiles, RoundTripKeepsEverything) {
    const IslandData d = Sample();
    std::string error;
    ASSERT_TRUE(SaveIslandData(root / "islands" / "Sample.json", d, error)) << error;
    IslandData back;
    ASSERT_TRUE(LoadIslandData("Sample", back, errors, assets)) << errors.Joined();
    EXPECT_EQ(IslandDataText(back), IslandDataText(d));
    // Equal texts can't reveal a field that the writer leaves out, so the structures are compared
    // directly too.
    EXPECT_EQ(back.IslandCells, d.IslandCells);
    EXPECT_EQ(back.GrassBlocks, d.GrassBlocks);
    EXPECT_EQ(back.Level, d.Level);
}

TEST_F(IslandFiles, BadEntriesAreNamedAndLeaveTheOutputUntouched) {
    std::string text = IslandDataText(Sample());
    // The trailing 1 is the first flag of the second grass block, which keeps the search off the
    // level's own DarkGray entry. The replacement covers the 10 characters of the quoted name and
    // leaves the flags alone.
    const auto pos = text.find("\"DarkGray\",1");
    ASSERT_NE(pos, std::string::npos);
    text.replace(pos, 10, "\"Grey\"");
    Write("Broken", text);
    IslandData out;
    // A marker that would be lost if the loader wrote to its output before finding the bad entry.
    out.Name = "kept";
    EXPECT_FALSE(LoadIslandData("Broken", out, errors, assets));
    EXPECT_TRUE(errors.Contains("GrassBlocks[1]")) << errors.Joined();
    EXPECT_TRUE(errors.Contains("islands/Broken.json")) << errors.Joined();
    EXPECT_EQ(out.Name, "kept");
}

// Places near the ends of int would overflow the rectangle checks themselves: they are refused
// before any arithmetic, naming the field.
TEST_F(IslandFiles, FarAwayPlacesAndHugeCellsAreRefused) {
    struct Case {
        const char* what;
        void (*edit)(IslandData&);
        const char* field;
    };
    // The first rectangle ends at 2147483604, which still fits in an int, so it has to be refused
    // for its distance and not for an overflow.
    const Case cases[] = {
        {"rectangle at the end of int", [](IslandData& d) { d.IslandRect = RectInt(2147483600, 0, 4, 4); },
         "IslandRect"},
        {"huge digger",
         [](IslandData& d) {
             d.DiggerSize = {2147483647, 2};
         },
         "DiggerSize"},
        {"cell at the end of int",
         [](IslandData& d) {
             // Adding the cell's width of 2 would give 2147483649, past the end of int.
             d.IslandCells[0].Pos = {2147483647, -13};
         },
         "IslandCells[0]"},
        {"digger start far away",
         [](IslandData& d) {
             d.DiggerStartPos = {0, -2147483647};
         },
         "DiggerStartPos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IslandData d = Sample();
        c.edit(d);
        Write("Far", IslandDataText(d));
        IslandData out;
        // Fresh for each case, so a field named by an earlier case can't satisfy this one.
        engine::RecordErrors errs;
        EXPECT_FALSE(LoadIslandData("Far", out, errs, assets));
        EXPECT_TRUE(errs.Contains(c.field)) << errs.Joined();
    }
}

TEST_F(IslandFiles, MissingOrOtherFormatFails) {
    IslandData out;
    EXPECT_FALSE(LoadIslandData("Nowhere", out, errors, assets));
    std::string text = IslandDataText(Sample());
    // Swaps the 11 characters of the format entry for another number. If the entry were written
    // differently, find would return npos and replace would throw, so the test can't pass by
    // accident.
    text.replace(text.find("\"Format\": 1"), 11, "\"Format\": 2");
    Write("Future", text);
    engine::RecordErrors more;
    EXPECT_FALSE(LoadIslandData("Future", out, more, assets));
    EXPECT_TRUE(more.Contains("Format")) << more.Joined();
}

}  // namespace
}  // namespace game
