// Whole runs of the game from the designers' data on the frame pump: the profile saved in one
// run's store comes back in the next, the level becomes ready through the loading-complete
// gate, and island travel goes through the level flow.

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
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SaveRun : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsole(false); }
    void TearDown() override {
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    // One run: start the game on its own pump, play until the level is ready, run `play`, quit.
    template <typename F>
    void Run(F play) {
        sdk::Quorlane::ResetForTests();
        engine::testing::FramePump pump;
        engine::AppEvents events;
        GameOptions options;
        options.prefs = &prefs;
        options.sdk.Prefs = &prefs;
        options.sdk.AppEvents = &events;
        auto game = std::make_unique<GameMain>(pump.App(), options);
        game->Start();
        ASSERT_TRUE(pump.PumpUntil(
            [&] {
                if (!game->HasProjectContext()) return false;
                auto* main = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Main);
                return main && main->template Resolve<IGcLevel>()->IsLevelLoaded();
            },
            2000));
        auto* main = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Main);
        play(pump, game->ProjectContainer(), *main);
        events.RequestQuit(engine::EQuitReason::Terminate);
        game.reset();
    }

    engine::MemoryPrefs prefs;
};

TEST_F(SaveRun, StartPlayQuitAndStartAgainBringsTheProfileBack) {
    Run([](engine::testing::FramePump&, engine::di::Container& project, engine::di::Container&) {
        project.Resolve<IGameController>()->AddSoftCcy(5'000'000'000 / 1000);
        project.Resolve<IGameController>()->AddHardCcy(7);
    });
    EXPECT_EQ(prefs.Saved().count("GameProfile_LevelNumber"), 1u);
    prefs.DiscardUnsaved();  // only what was committed survives

    Run([](engine::testing::FramePump&, engine::di::Container& project, engine::di::Container&) {
        auto profile = project.Resolve<IGameProfileManager>()->GetGameProfile();
        EXPECT_EQ(profile->SoftCurrency.Value(), 5'000'000);
        EXPECT_EQ(profile->HardCurrency.Value(), 7);
    });
}

TEST_F(SaveRun, TravelGoesThroughTheVeilAndIsSavedWithTheNewLevel) {
    Run([](engine::testing::FramePump& pump, engine::di::Container& project, engine::di::Container& main) {
        auto level = main.Resolve<IGcLevel>();
        int completes = 0;
        auto sub = level->OnLoadingComplete().Subscribe([&] { ++completes; });
        level->GoToNextIsland();
        EXPECT_FALSE(level->IsLevelLoaded());
        ASSERT_TRUE(pump.PumpUntil([&] { return level->IsLevelLoaded(); }, 2000));
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(project.Resolve<IGameProfileManager>()->GetGameProfile()->LevelNumber.Value(), 2);
    });
    Run([](engine::testing::FramePump&, engine::di::Container& project, engine::di::Container&) {
        auto profile = project.Resolve<IGameProfileManager>()->GetGameProfile();
        EXPECT_EQ(profile->LevelNumber.Value(), 2);
        EXPECT_EQ(profile->MaxLevelReached.Value(), 2);
    });
}

}  // namespace
}  // namespace game
