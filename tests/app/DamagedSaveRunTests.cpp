// The real game started on the frame pump over a store with one damaged row: the game starts,
// the damaged value falls back (or is repaired) with a warning, and every other part of the
// profile is still there, in the live profile and in what the next save writes.

#include "core/config/RootConfig.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

namespace game {
namespace {

// Each case pairs a way of damaging the store with the warning expected for it. The test plays one
// run to save a known profile, applies the damage to the same prefs, then starts a second run on
// them and checks the live profile, the log and the rows saved afterwards. Run builds and tears
// down a whole game each time, so the fixture's prefs are what carries the profile from one run to
// the next.
struct DamagedRun {
    const char* name;
    std::function<void(engine::MemoryPrefs&)> damage;
    const char* logged;
    // GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of
    // the struct.
    friend void PrintTo(const DamagedRun& c, std::ostream* os) { *os << c.name; }
};

class DamagedSaveRun : public ::testing::TestWithParam<DamagedRun> {
protected:
    void SetUp() override { engine::Log::SetConsole(false); }
    void TearDown() override {
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    // One run on `prefs` until the level is ready; `play` gets the live profile.
    void Run(const std::function<void(engine::di::Container&, GameProfile&)>& play) {
        // The SDK's state is static and would otherwise carry over from the run before, as both
        // runs share one process.
        sdk::Quorlane::ResetForTests();
        engine::testing::FramePump pump;
        engine::AppEvents events;
        GameOptions options;
        options.prefs = &prefs;
        options.sdk.Prefs = &prefs;
        options.sdk.AppEvents = &events;
        // Declared after the pump, events and options, so the game is destroyed before them even
        // when the assertion below returns early.
        auto game = std::make_unique<GameMain>(pump.App(), options);
        game->Start();
        ASSERT_TRUE(pump.PumpUntil(
            [&] {
                // The project context does not exist in the first frames, and the main scene's
                // container may come later still, so both are checked before use.
                if (!game->HasProjectContext()) return false;
                auto* main = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Main);
                return main && main->Resolve<IGcLevel>()->IsLevelLoaded();
            },
            2000));
        // A few frames more: whatever the load spreads over frames has happened.
        pump.Pump(10);
        auto& project = game->ProjectContainer();
        play(project, *project.Resolve<IGameProfileManager>()->GetGameProfile());
        events.RequestQuit(engine::EQuitReason::Terminate);
        game.reset();
        // Drops what was set but not saved, so the next run starts from the saved rows, as a new
        // process would.
        prefs.DiscardUnsaved();
    }

    // Integers and text compare alike here: a row holding the int 145 and one holding the text 145
    // both give "145". A missing row gives "(none)".
    std::string SavedText(const std::string& key) const {
        const auto it = prefs.Saved().find(key);
        if (it == prefs.Saved().end()) return "(none)";
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
        if (const auto* i = std::get_if<int>(&it->second)) return std::to_string(*i);
        return "(float)";
    }

    engine::MemoryPrefs prefs;
};

TEST_P(DamagedSaveRun, TheRestOfTheProfileIsKept) {
    // The four values differ from one another (145, 9, 2 and 3), so a mixed-up field would show as
    // well as a lost one.
    Run([](engine::di::Container& project, GameProfile& p) {
        project.Resolve<IGameController>()->AddSoftCcy(145);
        project.Resolve<IGameController>()->AddHardCcy(9);
        p.Upgrades.at(EUpgrade::SawCount)->SetValue(2);
        p.Tutorial->ToUploadCount = 3;
        project.Resolve<IGameProfileManager>()->Save(true);
    });
    // A failed assertion inside Run leaves only Run, not the test; this stops the test if the
    // first run never saved its profile.
    ASSERT_EQ(SavedText("GameProfile_SoftCurrency"), "145");
    GetParam().damage(prefs);
    ASSERT_TRUE(prefs.Save());

    // Capturing starts after the first run, so a warning logged there cannot satisfy the check
    // below.
    engine::LogCapture log;
    Run([](engine::di::Container&, GameProfile& p) {
        EXPECT_EQ(p.SoftCurrency.Value(), 145);
        EXPECT_EQ(p.HardCurrency.Value(), 9);
        EXPECT_EQ(p.Upgrades.at(EUpgrade::SawCount)->Value(), 2);
        EXPECT_EQ(p.Tutorial->ToUploadCount, 3);
        // Level and world are what several cases damage, so they are held only to the lower bound
        // of 1, not to an exact value.
        EXPECT_GE(p.LevelNumber.Value(), 1);
        EXPECT_GE(p.WorldNumber.Value(), 1);
    });
    // The streamed lambda runs only on failure and lists the warnings and errors that were logged
    // instead.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().logged)) << GetParam().name << [&] {
        std::string lines;
        for (const auto& l : log.Lines())
            if (l.level >= engine::LogLevel::Warning) lines += l.text + "\n";
        return lines;
    }();
    // What the next start reads.
    EXPECT_EQ(SavedText("GameProfile_SoftCurrency"), "145");
    EXPECT_EQ(SavedText("GameProfile_HardCurrency"), "9");
    EXPECT_NE(SavedText("GameProfile_Upgrades").find("{\"value\":2}"), std::string::npos);
    // In the case that deletes this row, its presence shows that the second run wrote it again.
    EXPECT_NE(SavedText("GameProfile_LevelNumber"), "(none)");
}

// The level cases fail at different stages: "abc" is no number, while "10000000000" is one but
// exceeds the 32-bit maximum of 2147483647, so each expects its own warning.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedSaveRun,
    ::testing::Values(
        DamagedRun{"level row lost", [](engine::MemoryPrefs& s) { s.DeleteKey("GameProfile_LevelNumber"); },
                   "GameProfile_LevelNumber is missing or unreadable"},
        DamagedRun{"level as text", [](engine::MemoryPrefs& s) { s.SetString("GameProfile_LevelNumber", "abc"); },
                   "GameProfile_LevelNumber holds the text"},
        DamagedRun{"level beyond int",
                   [](engine::MemoryPrefs& s) { s.SetString("GameProfile_LevelNumber", "10000000000"); },
                   "not a 32-bit integer"},
        DamagedRun{"huge world", [](engine::MemoryPrefs& s) { s.SetInt("GameProfile_WorldNumber", 2147483647); },
                   "beyond the level range"},
        DamagedRun{"world past the range",
                   [](engine::MemoryPrefs& s) {
                       // This is 2^28 + 1, far below the 32-bit maximum used in the case above,
                       // yet it must give the same range warning. The level is set to 1 so that
                       // the world number alone is out of range.
                       s.SetInt("GameProfile_WorldNumber", 268435457);
                       s.SetInt("GameProfile_LevelNumber", 1);
                   },
                   "beyond the level range"},
        DamagedRun{"huge hay count",
                   [](engine::MemoryPrefs& s) {
                       // 2000000000 still fits a 32-bit int, so the row parses; the expected
                       // warning comes from comparing the count with the cut grass.
                       s.SetString("GameProfile_SpawnedHays", "{\"Keys\":[100],\"Values\":[2000000000]}");
                   },
                   "more than its cut grass can have made"},
        DamagedRun{"avatar as text", [](engine::MemoryPrefs& s) { s.SetString("GameProfile_StartAvatar", "x"); },
                   "Failed to load UsedSkin: GameProfile_StartAvatar"},
        DamagedRun{"buildings unreadable", [](engine::MemoryPrefs& s) { s.SetString("GameProfile_Buildings", "{"); },
                   "Failed to load Buildings: "}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

}  // namespace
}  // namespace game
