// The whole start-up on the frame pump, from the designers' data: splash, SDK, project context,
// main, platform and island scenes with their contexts, and the stage events in order.

#include "core/config/LevelGenConfig.h"
#include "core/config/RootConfig.h"
#include "core/features/Features.h"
#include "core/level/IVeil.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/startup/Environment.h"
#include "core/startup/IScenesManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/physics/Physics.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/serial/Assets.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/FramePump.h"
#include "ui/Veil.h"
#include "ui/hud/HudView.h"
#include "ui/widgets/UIJoystickVisibilitySetter.h"
#include "world/gen/IHaveLevelGenConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Each test makes its own GameMain, since the configuration and options differ. The pump then runs
// the frames and the helpers record the stage events.
class StartupGameMain : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The SDK's state is global to the process. It is reset before and after each test, so
        // that IsInitialized() tells about this start-up and not an earlier one.
        sdk::Quorlane::ResetForTests();
    }
    void TearDown() override {
        // The order matters: the subscriptions capture the fixture and come from a service in the
        // game's container, so they go before the game, and the SDK is reset once nothing of the
        // game is left.
        subscriptions.Dispose();
        game.reset();
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    // The records the start-up reads; everything else keeps its defaults.
    static std::shared_ptr<RootConfig> MakeConfig() {
        auto config = std::make_shared<RootConfig>();
        config->Scenes->SplashScreenTime = 0.25f;
        config->Scenes->Splash = "Splash";
        config->Scenes->Main = "Main";
        config->Scenes->Platform = "Platform";
        config->Scenes->Islands = {"Island1", "Island2"};
        config->Hay->JumpHeight = 1.0f;
        config->Hay->JumpTime = 0.5f;
        config->Hay->Prefab = "Hay";  // the hay pool's template
        return config;
    }

    // Subscribes to the stage events as soon as the project context exists.
    void Follow() {
        // Called on every frame. It does nothing until the context exists, and the flag keeps it
        // from subscribing twice, which would record each event twice.
        if (followed || !game->HasProjectContext()) return;
        followed = true;
        auto scenes = game->ProjectContainer().Resolve<IScenesManager>();
        subscriptions.Add(scenes->OnSplashComplete().Subscribe([this] { events.push_back("OnSplashComplete"); }));
        subscriptions.Add(scenes->OnPlatformLoaded().Subscribe([this] { events.push_back("OnPlatformLoaded"); }));
        subscriptions.Add(scenes->OnIslandLoaded().Subscribe([this] { events.push_back("OnIslandLoaded"); }));
    }

    // Following from inside the condition subscribes on the first check that finds the context, in
    // time for the first stage event. Returns whether the island loaded within the frame limit.
    bool RunUntilIslandLoaded(int maxFrames = 600) {
        return pump.PumpUntil(
            [this] {
                Follow();
                // back() on an empty vector is undefined, so emptiness is checked first.
                return !events.empty() && events.back() == "OnIslandLoaded";
            },
            maxFrames);
    }

    // Declared first and so destroyed last: the game holds on to the pump's application.
    engine::testing::FramePump pump;
    std::unique_ptr<GameMain> game;
    std::vector<std::string> events;
    bool followed = false;
    engine::rx::CompositeDisposable subscriptions;
};

TEST_F(StartupGameMain, TheDesignersDataBringsTheGameFromSplashToIsland) {
    // No configuration is passed, so the game loads its own from the assets; the island's name is
    // then read from what it loaded.
    game = std::make_unique<GameMain>(pump.App(), GameOptions{});
    game->Start();
    ASSERT_TRUE(RunUntilIslandLoaded());
    EXPECT_EQ(events, (std::vector<std::string>{"OnSplashComplete", "OnPlatformLoaded", "OnIslandLoaded"}));
    // A reference into the game's configuration, valid as long as the game lives.
    const std::string& first = game->Config().Scenes->Islands.front();
    engine::Scene* island = pump.App().Scenes().GetSceneByName(first);
    ASSERT_NE(island, nullptr);
    EXPECT_TRUE(island->IsLoaded());
    // The ground comes from the generated island file when there is one.
    if (engine::Assets::Shared().Exists("islands", first)) {
        EXPECT_NE(island->Find("IslandCell"), nullptr);
        // The grass types' ground lines are painted under where the grass grows.
        EXPECT_NE(island->Find("GroundColours"), nullptr);
    }
    // Expected with the generated island file and without it.
    EXPECT_NE(island->Find("Ground"), nullptr);
}

TEST_F(StartupGameMain, TheGameGoesFromSplashToIslandWithTheStageEventsInOrder) {
    auto config = MakeConfig();
    game = std::make_unique<GameMain>(pump.App(), GameOptions{}, config);
    game->Start();

    ASSERT_TRUE(RunUntilIslandLoaded());
    EXPECT_EQ(events, (std::vector<std::string>{"OnSplashComplete", "OnPlatformLoaded", "OnIslandLoaded"}));
    auto& scenes = pump.App().Scenes();
    // The splash makes way, while main, platform and the first island stay loaded together.
    EXPECT_FALSE(scenes.IsLoaded(config->Scenes->Splash));
    EXPECT_TRUE(scenes.IsLoaded(config->Scenes->Main));
    EXPECT_TRUE(scenes.IsLoaded(config->Scenes->Platform));
    EXPECT_TRUE(scenes.IsLoaded(config->Scenes->Islands.front()));
    EXPECT_TRUE(sdk::Quorlane::IsInitialized());
    // The code turns non-zero when the start-up fails, so 0 here means no failure was reported.
    EXPECT_EQ(game->ExitCode(), 0);
    // Bootstrap ran in the project context's initialize step.
    EXPECT_EQ(pump.GetTime().TargetFrameRate(), 60);
    EXPECT_LT(engine::Physics::Gravity().y, 0.0f);
}

TEST_F(StartupGameMain, TheSceneContextsChainAndBindWhatTheirInstallersSay) {
    auto config = MakeConfig();
    game = std::make_unique<GameMain>(pump.App(), GameOptions{}, config);
    game->Start();
    ASSERT_TRUE(RunUntilIslandLoaded());

    auto& project = game->ProjectContainer();
    EXPECT_NE(project.Resolve<Features>(), nullptr);
    EXPECT_FALSE(project.Resolve<Features>()->IsFeatureDisabled(EFeature::Hays));
    // Compares pointers: the container hands out the configuration's own record, not a copy.
    EXPECT_EQ(project.Resolve<ScenesConfig>(), config->Scenes);

    auto* main = GameScenes::SceneContainer(pump.App(), config->Scenes->Main);
    auto* platform = GameScenes::SceneContainer(pump.App(), config->Scenes->Platform);
    auto* island = GameScenes::SceneContainer(pump.App(), config->Scenes->Islands.front());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(island, nullptr);
    // The parents run island, platform, main, project. That chain is what lets an island service
    // resolve something bound in the project.
    EXPECT_EQ(main->Parent(), &project);
    EXPECT_EQ(platform->Parent(), main);
    EXPECT_EQ(island->Parent(), platform);

    auto veil = main->Resolve<IVeil>();
    ASSERT_NE(veil, nullptr);
    // Casting to a reference throws std::bad_cast if another class is bound, which fails the test
    // instead of reading a null pointer.
    EXPECT_TRUE(dynamic_cast<Veil&>(*veil).IsShown());  // up until the level flow lifts it
    // The HUD root fades the on-screen joystick of the main scene.
    auto hud = main->Resolve<IHudView>();
    ASSERT_NE(hud, nullptr);
    UIJoystickVisibilitySetter* fader = dynamic_cast<HudView&>(*hud).Joystick();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetGameObject().Name(), "Joystick");
    // The same type is bound twice under two identifiers, since the island can also see its
    // parent's bindings.
    EXPECT_NE(platform->ResolveId<Environment>("Platform"), nullptr);
    EXPECT_NE(island->ResolveId<Environment>("Island"), nullptr);
    // Guards against the island's identifier leading to the platform's object.
    EXPECT_NE(island->ResolveId<Environment>("Island"), platform->ResolveId<Environment>("Platform"));
    // The island must share the very profile the manager holds; a copy would let progress drift
    // apart.
    EXPECT_EQ(island->Resolve<GameProfile>(), project.Resolve<IGameProfileManager>()->GetGameProfile());
    EXPECT_NE(island->Resolve<IHaveLevelGenConfig>()->LevelGenConfig(), nullptr);
}

TEST_F(StartupGameMain, TheSplashWaitsForTheSdkBeforeBuildingTheProjectContext) {
    auto config = MakeConfig();
    game = std::make_unique<GameMain>(pump.App(), GameOptions{}, config);
    game->Start();
    // The SDK is started by the splash scene's bootstrap and needs a few frames.
    pump.Pump(1);
    // One frame is too early: the SDK has only been started. The context may then take up to 30
    // more.
    EXPECT_FALSE(game->HasProjectContext());
    ASSERT_TRUE(pump.PumpUntil([this] { return game->HasProjectContext(); }, 30));
    EXPECT_TRUE(sdk::Quorlane::IsInitialized());
}

TEST_F(StartupGameMain, AnEmptyIslandListIsBadDesignerData) {
    auto config = MakeConfig();
    config->Scenes->Islands.clear();
    // The list is checked in the constructor, so the error comes before Start and before any scene
    // is made.
    EXPECT_THROW(GameMain(pump.App(), GameOptions{}, config), GameDataError);
}

TEST_F(StartupGameMain, AnIslandWithoutItsFileIsAnErrorNamingTheFile) {
    auto config = MakeConfig();
    config->Scenes->Islands = {"Atlantis"};
    // Made before the game, so that nothing logged during the start-up is lost.
    engine::LogCapture log;
    game = std::make_unique<GameMain>(pump.App(), GameOptions{}, config);
    game->Start();
    // A failure in the middle of the start-up is not thrown to the caller; it shows in the exit
    // code, which the frames are run for.
    ASSERT_TRUE(pump.PumpUntil([this] { return game->ExitCode() != 0; }, 600));
    // The lambda joins the captured lines for the failure message. gtest evaluates what is
    // streamed only when the expectation fails.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "islands/Atlantis.json")) << [&] {
        std::string lines;
        for (const auto& l : log.Lines()) lines += l.text + "\n";
        return lines;
    }();
    EXPECT_NE(game->ExitMessage().find("No island scene could be loaded"), std::string::npos) << game->ExitMessage();
}

TEST_F(StartupGameMain, AMissingConfigurationFolderIsAClearError) {
    GameOptions options;
    options.assetsDir = "/nonexistent/assets";
    try {
        // Without a configuration argument the constructor reads the assets folder itself, so it
        // throws here. Catching by hand lets the test look at the path in the message.
        GameMain broken(pump.App(), options);
        FAIL() << "no error";
    } catch (const GameDataError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/assets/config"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
