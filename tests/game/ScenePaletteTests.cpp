// The scenes' look as data: the shipped palette reads, and each fault in it is an error that
// names the file and the field; a bad palette stops the start.

#include "core/config/RootConfig.h"
#include "engine/core/Log.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/serial/RecordErrors.h"
#include "game/GameMain.h"
#include "game/scenes/ScenePalette.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;

// Parsed afresh on each call, so a test may change its copy without touching another's. If the
// file cannot be opened or read as JSON, parse throws and the calling test fails there.
nlohmann::json ShippedPalette() {
    std::ifstream in(mowland::testing::SourceTree() / "assets" / "look" / "palette.json");
    return nlohmann::json::parse(in);
}

// An assets folder of its own holding only look/palette.json.
class PaletteFolder {
public:
    // The random number in the folder name keeps tests that run at the same time out of each
    // other's files. A draw of 42 gives palette-42/assets under the temp directory, and
    // create_directories makes the missing levels in between.
    PaletteFolder() {
        std::random_device seed;
        _root = fs::temp_directory_path() / ("palette-" + std::to_string(seed())) / "assets";
        fs::create_directories(_root / "look");
    }
    // _root ends in assets, so its parent is removed; deleting _root alone would leave the
    // palette-N folder behind.
    ~PaletteFolder() { fs::remove_all(_root.parent_path()); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a following Load reads it. A second call replaces the first text.
    void Write(const std::string& text) const { std::ofstream(_root / "look" / "palette.json") << text; }
    const fs::path& Root() const { return _root; }

private:
    fs::path _root;
};

TEST(ScenePaletteTests, TheShippedPaletteReadsAndItsWorldsDiffer) {
    ScenePalette palette;
    engine::RecordErrors errors;
    ASSERT_TRUE(ScenePalette::Load(mowland::testing::SourceTree() / "assets", palette, errors)) << errors.Joined();
    EXPECT_TRUE(palette.Shadows.On);
    EXPECT_GT(palette.Sun.Intensity, 0.0f);
    EXPECT_LT(palette.Fog.Start, palette.Fog.End);
    EXPECT_NE(palette.OddWorlds.water, palette.EvenWorlds.water);
    EXPECT_NE(palette.OddWorlds.border, palette.EvenWorlds.border);
}

// The shipped look keeps the edge smoothing off (it does not fit the software renderer's frame);
// a palette that asks for it switches it on through the renderer, unless the command line chose.
TEST(ScenePaletteTests, EdgeSmoothingIsTheLooksChoiceUnlessForced) {
    ScenePalette palette;
    engine::RecordErrors errors;
    ASSERT_TRUE(ScenePalette::Load(mowland::testing::SourceTree() / "assets", palette, errors)) << errors.Joined();
    EXPECT_FALSE(palette.EdgeSmoothing);

    engine::testing::FramePump pump;
    engine::NullDevice device;
    engine::Renderer renderer(pump.App(), device, nullptr);
    // Changed in memory only, after the shipped value was checked to be off.
    palette.EdgeSmoothing = true;
    palette.ApplyTo(renderer);
    EXPECT_TRUE(device.EdgeSmoothing());
    // The forced value has to reach the device at once, with no further ApplyTo.
    renderer.ForceEdgeSmoothing(false);
    EXPECT_FALSE(device.EdgeSmoothing());
    palette.ApplyTo(renderer);  // a later island load re-applies the look
    EXPECT_FALSE(device.EdgeSmoothing());
    // Lifting the force brings back the look's choice without another ApplyTo, so the renderer
    // must have kept the value it was given while forced.
    renderer.ForceEdgeSmoothing(std::nullopt);
    EXPECT_TRUE(device.EdgeSmoothing());
}

// The folder has look/ but nothing is written into it, so Load meets an absent file rather than a
// broken one.
TEST(ScenePaletteTests, AMissingPaletteNamesTheFile) {
    PaletteFolder folder;
    ScenePalette palette;
    engine::RecordErrors errors;
    EXPECT_FALSE(ScenePalette::Load(folder.Root(), palette, errors));
    EXPECT_NE(errors.Joined().find("look/palette.json"), std::string::npos) << errors.Joined();
}

// One change to the shipped palette and the error it must cause. The same place is written twice:
// /Sun/Intensity to reach it in the JSON, Sun.Intensity as the error spells it.
struct Fault {
    const char* name;
    const char* pointer;                  // the field changed, as a JSON pointer
    std::optional<nlohmann::json> value;  // none: the field is taken out
    const char* field;                    // what the error names
};

// GoogleTest prints the parameter through this when a case fails; without it the output would be
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const Fault& f) {
    return out << f.name;
}

class ScenePaletteFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(ScenePaletteFaults, AreErrorsNamingTheFileAndTheField) {
    const Fault& fault = GetParam();
    nlohmann::json j = ShippedPalette();
    const nlohmann::json::json_pointer at(fault.pointer);
    // Assigning through the pointer also creates a key that is not there. Removal goes through the
    // parent: /Sun/Intensity erases Intensity from /Sun, and /EvenWorlds, whose parent is the
    // root, erases from the whole document.
    if (fault.value)
        j[at] = *fault.value;
    else
        j[at.parent_pointer()].erase(at.back());
    PaletteFolder folder;
    folder.Write(j.dump());
    ScenePalette palette;
    engine::RecordErrors errors;
    EXPECT_FALSE(ScenePalette::Load(folder.Root(), palette, errors));
    const std::string text = errors.Joined();
    EXPECT_NE(text.find("look/palette.json"), std::string::npos) << text;
    EXPECT_NE(text.find(fault.field), std::string::npos) << text;
    // The rest of the palette is as shipped, so one fault must give exactly one error. Taking out
    // all of EvenWorlds may not add an error for each field inside it.
    EXPECT_EQ(errors.Count(), 1u) << text;
}

// Each map size breaks a different rule: 1000 lies between the powers 512 and 1024, 1024.5 is not
// whole, and 8192 is a power of two, so only an upper limit can refuse it. Case names must stay
// unique, and they go through CaseName because GoogleTest does not accept spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Palette, ScenePaletteFaults,
    ::testing::Values(Fault{"intensity missing", "/Sun/Intensity", std::nullopt, "Sun.Intensity"},
                      Fault{"fog start a word", "/Fog/Start", "far", "Fog.Start"},
                      Fault{"sun colour of two numbers", "/Sun/Colour", {{1.0, 1.0}}, "Sun.Colour"},
                      Fault{"shadows on as a number", "/Shadows/On", 1, "Shadows.On"},
                      Fault{"map size not a power of two", "/Shadows/MapSize", 1000, "Shadows.MapSize"},
                      Fault{"map size a fraction", "/Shadows/MapSize", 1024.5, "Shadows.MapSize"},
                      Fault{"map size too big", "/Shadows/MapSize", 8192, "Shadows.MapSize"},
                      Fault{"shadow distance zero", "/Shadows/Distance", 0, "Shadows.Distance"},
                      Fault{"sun pointing nowhere", "/Sun/TowardsLight", {{0, 0, 0}}, "Sun.TowardsLight"},
                      Fault{"negative intensity", "/Sun/Intensity", -1, "Sun.Intensity"},
                      Fault{"even worlds missing", "/EvenWorlds", std::nullopt, "EvenWorlds"},
                      Fault{"odd border missing", "/OddWorlds/Border", std::nullopt, "OddWorlds.Border"},
                      Fault{"ground a word", "/Ground", "green", "Ground"},
                      Fault{"sky a list", "/Sky", {{1, 2}}, "Sky"},
                      Fault{"a stale sky field", "/Sky/Bottom", {{0, 0, 0, 1}}, "Sky.Bottom"},
                      Fault{"edge smoothing as a word", "/EdgeSmoothing", "yes", "EdgeSmoothing"},
                      Fault{"edge smoothing missing", "/EdgeSmoothing", std::nullopt, "EdgeSmoothing"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// The console log and the sdk state outlive a single test, so both are put back at the end.
TEST(ScenePaletteTests, ABadPaletteStopsTheStartNamingTheField) {
    engine::Log::SetConsole(false);
    sdk::Quorlane::ResetForTests();
    nlohmann::json j = ShippedPalette();
    j["Fog"]["End"] = "far";
    PaletteFolder folder;
    folder.Write(j.dump());
    engine::testing::FramePump pump;
    auto config = std::make_shared<RootConfig>();
    config->Scenes->Splash = "Splash";
    config->Scenes->Main = "Main";
    config->Scenes->Platform = "Platform";
    config->Scenes->Islands = {"Island1"};
    config->Hay->JumpTime = 0.5f;
    GameOptions options;
    // The game reads its assets from the temporary folder, where the altered palette is the only
    // file.
    options.assetsDir = folder.Root();
    try {
        // The constructor itself must throw; Start is never called. Getting past this line is the
        // failure, and an exception of another type is not caught here, so it fails the test too.
        GameMain game(pump.App(), options, config);
        ADD_FAILURE() << "no error";
    } catch (const GameDataError& e) {
        EXPECT_NE(std::string(e.what()).find("Fog.End"), std::string::npos) << e.what();
    }
    sdk::Quorlane::ResetForTests();
    engine::Log::SetConsole(true);
}

}  // namespace
}  // namespace game
