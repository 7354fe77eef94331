// The scene sequence on the frame pump: the splash stage, main and platform scenes, the island of
// the current level, the island load's progress and timing, island swaps and the full reload.

#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileManager.h"
#include "core/startup/GameExit.h"
#include "core/startup/ScenesManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rx/CompositeDisposable.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

// Drives the scene manager frame by frame on a pump and checks the order and timing of what it
// loads. Scene builders and the manager's signals append to one shared `events` list, so a test
// can compare the sequence as plain strings. A test opens "Splash" or "Main" by hand to choose
// where the sequence begins, calls `StartManager`, then pumps frames. The level in the profile and
// the names in `failing` have to be set before the island load uses them. The parameterized suite
// skips this fixture and checks only how a level maps to an island name.
class ScenesSequence : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The SDK state is static and outlives a test, so it is reset here and again in
        // `TearDown`; otherwise a test could start with the SDK already initialized.
        sdk::Quorlane::ResetForTests();
        config = std::make_shared<ScenesConfig>();
        config->SplashScreenTime = 0.5f;
        config->Splash = "Splash";
        config->Main = "Main";
        config->Platform = "Platform";
        config->Islands = {"Island1", "Island2", "Island3"};
        profiles = std::make_shared<GameProfileManager>(config);
        auto& scenes = pump.App().Scenes();
        for (const std::string name : {"Splash", "Main", "Platform", "Island1", "Island2", "Island3"}) {
            // `name` is captured by value because the builder runs long after the loop variable is
            // gone.
            scenes.RegisterScene(name, [this, name](engine::Scene&) {
                // The set is read when the scene is built, so a test may fill it after `SetUp`.
                // Throwing before the push means a failed build leaves no "built" entry.
                if (failing.count(name)) throw std::runtime_error("broken island data");
                events.push_back("built " + name);
            });
        }
    }

    void TearDown() override {
        // Some subscriptions hold references to locals of the test body, which no longer exist
        // here, so they are dropped before anything else happens.
        subscriptions.Dispose();
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    // Pumps real frames until the SDK reports ready, so a manager that is already started advances
    // as well. A failed ASSERT returns only from this helper, not from the calling test.
    void InitializeSdk() {
        sdk::Quorlane::Initialize();
        ASSERT_TRUE(pump.PumpUntil([] { return sdk::Quorlane::IsInitialized(); }, 50));
    }

    // The manager on its own object in a scene that is never unloaded, as the project context does.
    ScenesManager& StartManager() {
        auto& project = pump.App().Scenes().CreateScene("Project");
        manager = &project.CreateGameObject("ScenesManager").AddComponent<ScenesManager>();
        manager->Construct(profiles, config, exit);
        auto frame = [this] { return pump.GetTime().FrameCount(); };
        // Subscribing happens before the next frame is pumped, so the first signals of the
        // sequence are recorded too.
        subscriptions.Add(manager->OnSplashComplete().Subscribe([this, frame] {
            events.push_back("OnSplashComplete");
            splashFrame = frame();
        }));
        subscriptions.Add(manager->OnPlatformLoaded().Subscribe([this] {
            events.push_back("OnPlatformLoaded");
            // Checked inside the signal, so both scenes must be loaded at the moment it fires and
            // not merely by the end of the test.
            EXPECT_TRUE(Loaded("Main"));
            EXPECT_TRUE(Loaded("Platform"));
        }));
        subscriptions.Add(manager->OnIslandLoaded().Subscribe([this, frame] {
            events.push_back("OnIslandLoaded");
            islandFrame = frame();
        }));
        return *manager;
    }

    bool Loaded(const std::string& name) { return pump.App().Scenes().IsLoaded(name); }
    // Looks only at the last event. An older "OnIslandLoaded" at the end of the list would satisfy
    // it at once, so tests that wait for a second load clear `events` first.
    bool RunUntilIslandLoaded(int maxFrames = 200) {
        return pump.PumpUntil([this] { return !events.empty() && events.back() == "OnIslandLoaded"; }, maxFrames);
    }

    engine::testing::FramePump pump;
    std::shared_ptr<ScenesConfig> config;
    std::shared_ptr<GameProfileManager> profiles;
    std::shared_ptr<GameExit> exit = std::make_shared<GameExit>();
    // Not owned: the component belongs to its game object in the "Project" scene. Null until
    // `StartManager` runs.
    ScenesManager* manager = nullptr;
    std::vector<std::string> events;
    std::set<std::string> failing;
    engine::rx::CompositeDisposable subscriptions;
    uint64_t splashFrame = 0;
    // Zero means the signal has not fired yet; the frame timing test waits on that.
    uint64_t islandFrame = 0;
};

TEST_F(ScenesSequence, WithTheSplashSceneItWaitsForTimeAndSdkThenLoadsInOrder) {
    pump.App().Scenes().CreateScene("Splash");
    StartManager();

    pump.PumpSeconds(2.0);  // far past the splash time, but the SDK is not ready
    EXPECT_TRUE(events.empty());
    InitializeSdk();
    ASSERT_TRUE(RunUntilIslandLoaded());

    // There is no "built Splash" because the test opened that scene with `CreateScene`, which does
    // not run the registered builder.
    EXPECT_EQ(events, (std::vector<std::string>{"OnSplashComplete", "built Main", "built Platform", "OnPlatformLoaded",
                                                "built Island1", "OnIslandLoaded"}));
    EXPECT_FALSE(Loaded("Splash"));
    EXPECT_TRUE(Loaded("Island1"));
    EXPECT_EQ(pump.App().Scenes().ActiveScene()->Name(), "Island1");
}

TEST_F(ScenesSequence, TheSplashStageLastsAtLeastTheSplashTime) {
    // With the SDK ready before the manager starts, the splash time is the only thing left to wait
    // for.
    InitializeSdk();
    pump.App().Scenes().CreateScene("Splash");
    StartManager();
    const double start = pump.GetTime().ScaledTime();
    ASSERT_TRUE(pump.PumpUntil([this] { return !events.empty(); }, 200));
    EXPECT_EQ(events.front(), "OnSplashComplete");
    // The small tolerance absorbs rounding in the summed frame times. The upper bound allows three
    // sixtieths of a second, so the stage must end between 0.5 and 0.55 s.
    EXPECT_GE(pump.GetTime().ScaledTime() - start, 0.5 - 1e-6);
    EXPECT_LE(pump.GetTime().ScaledTime() - start, 0.5 + 3.0 / 60.0);
}

TEST_F(ScenesSequence, WithoutTheSplashSceneThereIsNoSplashStageAndMainIsNotLoadedAgain) {
    pump.App().Scenes().CreateScene("Main");  // after a full reload: main open, no splash
    StartManager();
    ASSERT_TRUE(RunUntilIslandLoaded());
    EXPECT_EQ(events,
              (std::vector<std::string>{"built Platform", "OnPlatformLoaded", "built Island1", "OnIslandLoaded"}));
    EXPECT_FALSE(sdk::Quorlane::IsInitialized());  // never waited for
}

struct WrapCase {
    int islands;
    int level;
    std::string scene;
    // Found by GoogleTest through argument-dependent lookup, so a failing case prints as a
    // sentence instead of raw bytes.
    friend void PrintTo(const WrapCase& c, std::ostream* os) {
        *os << c.islands << " islands, level " << c.level << " -> " << c.scene;
    }
};

class ScenesIslandWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ScenesIslandWrap, TheIslandIsLevelMinusOneModuloTheCount) {
    engine::testing::FramePump pump;
    auto config = std::make_shared<ScenesConfig>();
    // Names count from 1 while the index counts from 0, so index 0 is "Island1".
    for (int i = 1; i <= GetParam().islands; ++i) config->Islands.push_back("Island" + std::to_string(i));
    auto& manager = pump.TestScene().CreateGameObject("ScenesManager").AddComponent<ScenesManager>();
    manager.Construct(std::make_shared<GameProfileManager>(config), config);
    EXPECT_EQ(manager.IslandSceneName(GetParam().level), GetParam().scene);
}

// Cases sit on both sides of the wrap. With 10 islands, level 10 gives 9 mod 10 = 9, "Island10",
// and level 11 gives 10 mod 10 = 0, "Island1". With one island, the index is 0 at any level.
INSTANTIATE_TEST_SUITE_P(Levels, ScenesIslandWrap,
                         ::testing::Values(WrapCase{10, 1, "Island1"}, WrapCase{10, 10, "Island10"},
                                           WrapCase{10, 11, "Island1"}, WrapCase{10, 20, "Island10"},
                                           WrapCase{3, 7, "Island1"}, WrapCase{1, 5, "Island1"}));

TEST_F(ScenesSequence, TheCurrentLevelChoosesTheIsland) {
    profiles->GetGameProfile()->LevelNumber.SetValue(5);  // (5 - 1) mod 3 = 1
    pump.App().Scenes().CreateScene("Main");
    StartManager();
    ASSERT_TRUE(RunUntilIslandLoaded());
    EXPECT_TRUE(Loaded("Island2"));
    EXPECT_TRUE(manager->IsIslandLoaded());
}

TEST_F(ScenesSequence, OnIslandLoadedComesOneFrameAfterTheLoadReportsDoneAndBeforeTheSceneIsActive) {
    pump.App().Scenes().CreateScene("Main");
    StartManager();
    ASSERT_TRUE(pump.PumpUntil([this] { return !events.empty() && events.back() == "OnPlatformLoaded"; }));
    // The island load was asked right after OnPlatformLoaded; follow its operation.
    uint64_t doneFrame = 0;
    // Starts true so that a callback that never ran would fail the check below.
    bool activeAtEvent = true;
    subscriptions.Add(manager->OnIslandLoaded().Subscribe(
        [this, &activeAtEvent] { activeAtEvent = pump.App().Scenes().ActiveScene()->Name() == "Island1"; }));
    ASSERT_TRUE(pump.PumpUntil([&] {
        // The guard keeps the first frame on which the island counts as loaded; later frames must
        // not overwrite it.
        if (!doneFrame && Loaded("Island1")) doneFrame = pump.GetTime().FrameCount();
        return islandFrame != 0;
    }));
    EXPECT_EQ(islandFrame, doneFrame + 1);
    EXPECT_FALSE(activeAtEvent);
    EXPECT_EQ(pump.App().Scenes().ActiveScene()->Name(), "Island1");
}

TEST_F(ScenesSequence, ProgressRestartsAtZeroAndIsNeverForcedToOne) {
    // An island whose build is spread over four steps reports 0.2, 0.4, 0.6, 0.8, then done.
    pump.App().Scenes().RegisterScene("Island1", [](engine::Scene& scene) {
        // The steps do nothing; they only spread the build out so that intermediate progress
        // values are published.
        for (int i = 0; i < 4; ++i) scene.AddBuildStep([](engine::Scene&) {});
    });
    pump.App().Scenes().CreateScene("Main");
    StartManager();
    std::vector<float> progress;
    subscriptions.Add(manager->SceneLoadProgress().Subscribe([&](float p) { progress.push_back(p); }));
    ASSERT_TRUE(RunUntilIslandLoaded());
    ASSERT_FALSE(progress.empty());
    EXPECT_LT(progress.back(), 1.0f);
    // The last value is the one after the fourth step, 4 × 0.2 = 0.8; completion is told by
    // `OnIslandLoaded`, not by a final 1.
    EXPECT_FLOAT_EQ(progress.back(), 0.8f);

    manager->UnloadIsland();
    // Cleared between unload and load, so `front()` is the first value of the new load. No frame
    // is pumped before the check, so the zero has to be published within `LoadIsland` itself.
    progress.clear();
    manager->LoadIsland();
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
}

TEST_F(ScenesSequence, ReloadAllScenesCallsBackBeforeAnyUnloadAndRunsTheSequenceAgain) {
    pump.App().Scenes().CreateScene("Splash");
    InitializeSdk();
    StartManager();
    ASSERT_TRUE(RunUntilIslandLoaded());
    events.clear();

    bool called = false;
    manager->ReloadAllScenes([&] {
        called = true;
        auto& scenes = pump.App().Scenes();
        // Unloads have begun (the scenes report not loaded) but none has finished.
        for (const char* name : {"Island1", "Platform", "Main"}) {
            EXPECT_FALSE(scenes.IsLoaded(name)) << name;
            EXPECT_NE(scenes.GetSceneByName(name), nullptr) << name;
        }
        profiles->ResetProfile();
    });
    // No frame has been pumped since the call, so the callback must run inside `ReloadAllScenes`.
    EXPECT_TRUE(called);
    ASSERT_TRUE(RunUntilIslandLoaded());
    // The splash scene went away in the first pass, so the second has no splash stage. "Main" was
    // unloaded by the reload and is therefore built again, unlike when it is already open at the
    // start.
    EXPECT_EQ(events, (std::vector<std::string>{"built Main", "built Platform", "OnPlatformLoaded", "built Island1",
                                                "OnIslandLoaded"}));
}

TEST_F(ScenesSequence, IslandTravelUnloadsTheOldIslandAndLoadsTheNewOne) {
    pump.App().Scenes().CreateScene("Main");
    StartManager();
    ASSERT_TRUE(RunUntilIslandLoaded());
    events.clear();
    manager->UnloadIsland();
    // The level changes between unload and load, so the new island is chosen from it: (3 - 1) mod
    // 3 = 2, "Island3".
    profiles->GetGameProfile()->SetCurrentLevel(3);
    manager->LoadIsland();
    ASSERT_TRUE(RunUntilIslandLoaded());
    EXPECT_FALSE(Loaded("Island1"));
    EXPECT_TRUE(Loaded("Island3"));
}

TEST_F(ScenesSequence, AFailedIslandIsReplacedByTheFirstIslandOnce) {
    engine::LogCapture log;
    failing = {"Island2"};
    // Level 2 selects index 1, "Island2", whose build throws. `OnIslandLoaded` is still expected,
    // now for the replacement.
    profiles->GetGameProfile()->LevelNumber.SetValue(2);
    pump.App().Scenes().CreateScene("Main");
    StartManager();
    ASSERT_TRUE(RunUntilIslandLoaded());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Island scene \"Island2\" failed to load"));
    EXPECT_TRUE(Loaded("Island1"));
    EXPECT_FALSE(pump.App().IsQuitting());
    EXPECT_EQ(exit->Code(), 0);

    // Leaving the stand-in unloads the island that is really there.
    manager->UnloadIsland();
    pump.Pump(2);
    EXPECT_FALSE(Loaded("Island1"));
}

TEST_F(ScenesSequence, WhenTheFirstIslandFailsTooTheGameQuitsWithAnErrorCode) {
    engine::LogCapture log;
    // Level 3 selects "Island3" and the replacement is "Island1". "Island2" would build, but it is
    // not tried: there is only one fallback.
    failing = {"Island1", "Island3"};
    profiles->GetGameProfile()->LevelNumber.SetValue(3);
    pump.App().Scenes().CreateScene("Main");
    StartManager();
    ASSERT_TRUE(pump.PumpUntil([this] { return pump.App().IsQuitting(); }, 200));
    // Counts over the whole list, since the signal must not have fired for either attempt.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnIslandLoaded"), 0);
    EXPECT_EQ(exit->Code(), ScenesManager::IslandLoadFailedExitCode);
    EXPECT_NE(exit->Message().find("Island3"), std::string::npos);
    EXPECT_NE(exit->Message().find("Island1"), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No island scene could be loaded"));
}

}  // namespace
}  // namespace game
