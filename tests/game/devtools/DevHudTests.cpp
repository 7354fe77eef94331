// The developer HUD: it wakes only with WithDevHud in a development build; ten quick presses of
// the hidden button (three of the enable-interface button) show it and stop time; its panel's
// actions and counters; its real views over their layout.

#include "core/config/EAdsBlocker.h"
#include "core/config/ETutorialHint.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/TapticConfig.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/AnaliticsProfile.h"
#include "core/profile/GameProfile.h"
#include "core/profile/LevelProfile.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/BuildFlags.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/devtools/DevHudController.h"
#include "sdk/core/logging/ILogger.h"
#include "sdk/services/IAnrChecker.h"
#include "services/IAdsManager.h"
#include "services/RemoteConfig.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "ui/IUiNavigator.h"
#include "ui/dev/DevHudViews.h"
#include "ui/hud/IHudView.h"
#include "ui/tutorial/ITutorialHintsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using Log = std::vector<std::string>;
using engine::rx::Subject;
using engine::rx::Unit;

// Stands in for the panel. A test raises an event by calling OnNext on a subject, which the
// controller receives through the matching observable. The setters store the last value they were
// given, so a test can read what the controller last showed.
struct FakeDevHudView final : IDevHudView {
    engine::rx::Observable<Unit> OnNextButtonPressed() const override { return next; }
    engine::rx::Observable<Unit> OnPrevButtonPressed() const override { return prev; }
    engine::rx::Observable<Unit> OnAddSoftCcyButtonPressed() const override { return addSoftCcy; }
    engine::rx::Observable<Unit> OnProgressButtonPressed() const override { return progress; }
    engine::rx::Observable<int> OnLevelSelect() const override { return levelSelect; }
    engine::rx::Observable<Unit> OnCloseButtonPressed() const override { return close; }
    engine::rx::Observable<Unit> OnANRButtonPressed() const override { return anr; }
    engine::rx::Observable<Unit> OnDeleteSavesButtonPressed() const override { return deleteSaves; }
    engine::rx::Observable<bool> OnNoInterToggle() const override { return noInter; }
    engine::rx::Observable<bool> OnNoAdsToggle() const override { return noAds; }
    engine::rx::Observable<bool> OnHideUI() const override { return hideUi; }
    engine::rx::Observable<Unit> OnEnableUiClick() const override { return enableUi; }
    engine::rx::Observable<Unit> OnTestCrashClick() const override { return testCrash; }
    engine::rx::Observable<Unit> OnRateUseReset() const override { return rateUsReset; }
    void SetGrassErased(const std::string& t) override { grassErased = t; }
    void SetHayCollected(const std::string& t) override { hayCollected = t; }
    void SetHayPool(const std::string& t) override { hayPool = t; }
    // The timer and progress texts are dropped, as no test here reads them.
    void SetTimer(const std::string&) override {}
    void SetProgress(const std::string&) override {}
    void SetAcitve(bool state) override { shown = state; }
    void SetLevelNumber(int value) override { levelNumber = value; }
    void SetEnableUiButtonState(bool state) override { enableUiShown = state; }
    void SetCustomString(const std::string& t) override { custom = t; }

    Subject<Unit> next, prev, addSoftCcy, progress, close, anr, deleteSaves, enableUi, testCrash, rateUsReset;
    Subject<int> levelSelect;
    Subject<bool> noInter, noAds, hideUi;
    std::string grassErased, hayCollected, hayPool, custom;
    bool shown = false;
    bool enableUiShown = false;
    int levelNumber = 0;
};

struct FakeActivator final : IDevHudActivatorView {
    engine::rx::Observable<Unit> OnActivateButtonClick() const override { return press; }
    void SetEnabled(bool e) override { enabled = e; }
    Subject<Unit> press;
    // Starts off, so a true value proves that the controller enabled the button itself.
    bool enabled = false;
};

// Writes each journey or progress call into the log shared with the other fakes, so one comparison
// checks both the calls and their order across collaborators. It changes no profile: a test that
// needs a current level must set it.
struct LevelLog final : IGcLevel {
    explicit LevelLog(Log& l) : log(l) {}
    engine::rx::Observable<int> OnTravel() const override { return {}; }
    engine::rx::Observable<Unit> OnLoadingComplete() const override { return loaded; }
    void SetProgress(float) override {}
    void TryGoToIslandDelta(int delta) override { log.push_back("island " + std::to_string(delta)); }
    // std::to_string prints a float with six decimals, so a step of 0.05 is logged as "progress
    // 0.050000".
    void IncreaseProgress(float addon) override { log.push_back("progress " + std::to_string(addon)); }
    void GoToIsland(int number) override { log.push_back("go to " + std::to_string(number)); }
    void ResetGame() override { log.push_back("reset game"); }
    // Tests execute this command to announce that an island has finished loading.
    engine::rx::ReactiveCommand<Unit> loaded;
    Log& log;
};

struct AdsLog final : IAdsManager {
    explicit AdsLog(Log& l) : log(l) {}
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const override { return playing; }
    void AddRemoveBlocker(EAdsBlocker blocker, bool add) override {
        // A blocker other than DevMenu is logged as "other", so blocking ads under the wrong
        // reason makes the comparison fail.
        log.push_back(std::string(add ? "add " : "remove ") + (blocker == EAdsBlocker::DevMenu ? "DevMenu" : "other"));
    }
    engine::rx::ReactiveProperty<bool> playing{false};
    Log& log;
};

struct HintsLog final : ITutorialHintsController {
    explicit HintsLog(Log& l) : log(l) {}
    bool IsActive(ETutorialHint) const override { return false; }
    void SetActive(ETutorialHint hint, bool on) override {
        // The hint is part of the entry because hiding the interface is expected to switch on
        // ETutorialHint::None, not some real hint.
        log.push_back(std::string("hint ") + (hint == ETutorialHint::None ? "None " : "other ") + (on ? "on" : "off"));
    }
    void SetActiveDontRefresh(ETutorialHint, bool) override {}
    void RefreshHints() override {}
    Log& log;
};

struct HudLog final : IHudView {
    explicit HudLog(Log& l) : log(l) {}
    void SetActive(bool) override {}
    void SetOfferShopButtonActive(bool) override {}
    void SetNoAdOfferButtonActive(bool) override {}
    // Kept apart from the navigator's "ui disabled" entry: hiding the interface must reach both
    // the HUD and the navigator.
    void SetUiVisibility(bool state) override { log.push_back(state ? "hud visible" : "hud hidden"); }
    engine::rx::Observable<Unit> OnOfferShopOpen() const override { return {}; }
    engine::rx::Observable<Unit> OnSettingsClick() const override { return {}; }
    Log& log;
};

struct NavigatorLog final : IUiNavigator {
    explicit NavigatorLog(Log& l) : log(l) {}
    const engine::rx::ReadOnlyReactiveProperty<EScreen>& Screen() const override { return screen; }
    void Open(EScreen) override {}
    void SetUiDisabled(bool state) override { log.push_back(state ? "ui disabled" : "ui enabled"); }
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    Log& log;
};

struct LoggerLog final : sdk::ILogger {
    // The parameter spells out the vector type because inside this class Log names the overloaded
    // methods and hides the alias used by the other fakes.
    explicit LoggerLog(std::vector<std::string>& l) : log(l) {}
    sdk::LogLevel GetLogLevel() const override { return sdk::LogLevel::Info; }
    void SetLogLevel(sdk::LogLevel) override {}
    void Log(sdk::LogLevel, std::string_view t, std::string_view) override { log.emplace_back(t); }
    // The message is built by calling the producer at once, so text and producer overloads leave
    // the same kind of entry.
    void Log(sdk::LogLevel, const Producer& p, std::string_view) override { log.push_back(p()); }
    // Info messages alone get a prefix, so a test can tell them from the entries of other levels
    // and of the other fakes.
    void LogInfo(std::string_view t, std::string_view) override { log.push_back("info " + std::string(t)); }
    void LogInfo(const Producer& p, std::string_view) override { log.push_back("info " + p()); }
    void LogWarning(std::string_view t, std::string_view) override { log.emplace_back(t); }
    void LogWarning(const Producer& p, std::string_view) override { log.push_back(p()); }
    void LogError(std::string_view t, std::string_view) override { log.emplace_back(t); }
    void LogError(const Producer& p, std::string_view) override { log.push_back(p()); }
    void LogEvent(std::string_view, std::string_view, std::string_view) override {}
    void LogEvent(std::string_view, std::string_view, const Producer&) override {}
    void LogEvent(std::string_view, std::string_view, const sdk::JsonObject&) override {}
    std::vector<std::string>& log;
};

// Holds the fakes and builds the controller on request. SetUp prepares the state in which the HUD
// wakes, and a test may change flags, profile or build kind before it calls Start.
class DevHud : public ::testing::Test {
protected:
    void SetUp() override {
        // Overrides the build kind so that the HUD can wake however the tests themselves were
        // built. The override is static, so TearDown has to clear it.
        engine::BuildFlags::OverrideDevelopmentBuild(true);
        flags->WithDevHud = true;
        profiles->profile->LevelNumber.SetValue(4);
        pump.Pump(1);
    }
    void TearDown() override {
        // A test may end before Start has made a controller, hence the check.
        if (controller) controller->Dispose();
        engine::BuildFlags::ClearOverride();
        // Showing the HUD sets the time scale to zero, and a test may end with it still shown, so
        // normal speed is put back here.
        pump.App().GetTime().SetTimeScale(1.0f);
    }

    // Fills in the collaborators, creates the controller and initializes it. Flags and the build
    // override must be set before this call, because whether the HUD wakes is settled by the time
    // it returns.
    DevHudController& Start() {
        DevHudController::Collaborators c;
        c.view = view;
        c.activator = activator;
        c.level = level;
        c.controller = wallet;
        c.profiles = profiles;
        c.island = island;
        c.hero = hero;
        // Reads the fixture's pool at the time of the call, so a test can change the numbers after
        // the controller was built. It gives no value until a test sets one.
        c.hayPool = [this]() -> std::optional<std::pair<std::size_t, std::size_t>> { return pool; };
        // These four fakes are not kept by the fixture, so tests see what happens to them through
        // the log alone.
        c.ads = std::make_shared<AdsLog>(log);
        c.hints = std::make_shared<HintsLog>(log);
        c.hud = std::make_shared<HudLog>(log);
        c.navigator = std::make_shared<NavigatorLog>(log);
        c.remoteConfig = remote;
        c.flags = flags;
        c.app = &pump.App();
        c.logger = &logger;
        // Yields a null checker, so pressing the ANR button is expected to leave just its log
        // message.
        c.anrChecker = [] { return std::shared_ptr<sdk::IAnrChecker>(); };
        controller = std::make_unique<DevHudController>(std::move(c));
        controller->Initialize();
        return *controller;
    }

    // Presses the hidden button `count` times, `gap` seconds apart.
    void Presses(Subject<Unit>& button, int count, double gap) {
        // The gap is also waited after the last press. Nine presses with a gap of 0.9 therefore
        // end 0.9 s after the ninth, and a tenth press made right away is still in time.
        for (int i = 0; i < count; ++i) {
            button.OnNext();
            Frames(gap);
        }
    }
    void Frames(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame at 60 per second: 0.6 s
        // gives 36 frames, and 1/60 s gives 1.5, cut to one frame.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int f = 0; f < frames; ++f) {
            pump.Pump(1, 1.0 / 60.0);
            // The controller is ticked by hand after each frame, so its click timeout and polled
            // counters move on only while Frames runs.
            if (controller) controller->Tick();
        }
    }

    engine::testing::FramePump pump;
    // Declared before the logger and the fakes, which keep references to it, so it is built before
    // them and destroyed after them.
    Log log;
    LoggerLog logger{log};
    std::shared_ptr<FakeDevHudView> view = std::make_shared<FakeDevHudView>();
    std::shared_ptr<FakeActivator> activator = std::make_shared<FakeActivator>();
    std::shared_ptr<LevelLog> level = std::make_shared<LevelLog>(log);
    std::shared_ptr<testing::FakeGameController> wallet = std::make_shared<testing::FakeGameController>();
    std::shared_ptr<testing::FakeProfileManager> profiles = std::make_shared<testing::FakeProfileManager>();
    std::shared_ptr<testing::FakeIslandProxy> island = std::make_shared<testing::FakeIslandProxy>();
    std::shared_ptr<testing::FakeHeroTrunk> hero = std::make_shared<testing::FakeHeroTrunk>();
    std::shared_ptr<RemoteConfig> remote = std::make_shared<RemoteConfig>();
    std::shared_ptr<FeatureFlagsConfig> flags = std::make_shared<FeatureFlagsConfig>();
    std::optional<std::pair<std::size_t, std::size_t>> pool;
    // Declared last, so it is destroyed first, while the fixture's fakes, log and pump still
    // exist.
    std::unique_ptr<DevHudController> controller;
};

TEST_F(DevHud, TenQuickPressesShowTheHudAndStopTime) {
    Start();
    EXPECT_TRUE(activator->enabled);
    // The nine presses span more than seven seconds, so what counts is the gap between neighbours,
    // not the total time.
    Presses(activator->press, 9, 0.9);
    EXPECT_FALSE(view->shown);
    // No frame runs between this press and the checks, so the tenth press must show the HUD and
    // stop time directly, without waiting for a tick.
    activator->press.OnNext();
    EXPECT_TRUE(view->shown);
    EXPECT_TRUE(controller->IsActive());
    EXPECT_FLOAT_EQ(pump.App().GetTime().TimeScale(), 0.0f);
    view->close.OnNext();
    EXPECT_FALSE(view->shown);
    EXPECT_FLOAT_EQ(pump.App().GetTime().TimeScale(), 1.0f);
}

TEST_F(DevHud, APauseOfMoreThanASecondStartsTheCountAgain) {
    Start();
    Presses(activator->press, 9, 0.5);
    // Presses has already waited 0.5 s after the last press, and 0.6 s more makes 1.1 s, just over
    // the limit of one second.
    Frames(0.6);  // 1.1 s after the ninth
    EXPECT_EQ(controller->ClickCounter(), 0);
    // With the first nine these make eighteen presses, yet the HUD stays hidden: the earlier ones
    // were forgotten, and a full ten are needed again.
    Presses(activator->press, 9, 0.5);
    EXPECT_FALSE(view->shown);
    activator->press.OnNext();
    EXPECT_TRUE(view->shown);
}

TEST_F(DevHud, WithTheInterfaceHiddenThreePressesOfTheEnableButtonShowTheHud) {
    Start();
    view->hideUi.OnNext(true);
    EXPECT_TRUE(view->enableUiShown);
    // The order matters in this comparison: the hint first, then the HUD, then the navigator.
    EXPECT_EQ(log, (Log{"hint None on", "hud hidden", "ui disabled"}));
    Presses(view->enableUi, 2, 0.5);
    EXPECT_FALSE(view->shown);
    // The third press is enough here, while the hidden button needs ten.
    view->enableUi.OnNext();
    EXPECT_TRUE(view->shown);
    view->hideUi.OnNext(false);
    EXPECT_FALSE(view->enableUiShown);
}

TEST_F(DevHud, PressesWhileShownAreIgnored) {
    Start();
    // Shows the HUD directly, without presses, so the counter is at zero before the press under
    // test.
    controller->SetActive(true);
    activator->press.OnNext();
    EXPECT_EQ(controller->ClickCounter(), 0);
}

struct WakeCase {
    // Becomes the end of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    bool withDevHud;
    bool development;
};

class DevHudWake : public DevHud, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(DevHudWake, NothingAtAllUnlessSwitchedOnInADevelopmentBuild) {
    // SetUp has already switched the HUD on in a development build. Both conditions are replaced
    // here, before Start looks at them.
    flags->WithDevHud = GetParam().withDevHud;
    engine::BuildFlags::OverrideDevelopmentBuild(GetParam().development);
    Start();
    const bool wakes = GetParam().withDevHud && GetParam().development;
    EXPECT_EQ(controller->IsStarted(), wakes);
    EXPECT_EQ(activator->enabled, wakes);
    // Ten presses 0.1 s apart are enough to show an awake HUD, so a view that stays hidden proves
    // that the controller did not listen.
    Presses(activator->press, 10, 0.1);
    // An awake controller logs "island 1" for this press. A sleeping one must leave the log empty,
    // which also shows that it called none of the logging collaborators.
    view->next.OnNext();
    EXPECT_EQ(view->shown, wakes);
    EXPECT_EQ(log.empty(), !wakes);
}

// Each sleeping case lacks just one of the two conditions, so a check that looked at the flag
// alone or the build alone would fail one of them.
INSTANTIATE_TEST_SUITE_P(Builds, DevHudWake,
                         ::testing::Values(WakeCase{"SwitchedOnInADevelopmentBuild", true, true},
                                           WakeCase{"SwitchedOff", false, true},
                                           WakeCase{"AReleaseBuild", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevHud, ThePanelsActions) {
    Start();
    view->next.OnNext();
    view->prev.OnNext();
    view->progress.OnNext();
    view->deleteSaves.OnNext();
    view->noInter.OnNext(true);
    view->noInter.OnNext(false);
    view->noAds.OnNext(true);
    view->anr.OnNext();
    // Both ad toggles act on the same DevMenu blocker: on adds it, off removes it. The ANR press
    // comes last and logs its message although there is no checker.
    EXPECT_EQ(log, (Log{"island 1", "island -1", "progress 0.050000", "reset game", "add DevMenu", "remove DevMenu",
                        "add DevMenu", "info Test Anr"}));
    view->addSoftCcy.OnNext();
    // One press gives both currencies but saves once. The wallet keeps its own numbers and adds
    // nothing to the log.
    EXPECT_EQ(wallet->soft, 100000);
    EXPECT_EQ(wallet->saves, 1);
    EXPECT_EQ(wallet->hard, 10000);
    // Set by hand first, so the check after the reset cannot pass on a value that was false from
    // the start.
    profiles->profile->Analitics->IsFirstUsedUnload = true;
    view->rateUsReset.OnNext();
    EXPECT_FALSE(profiles->profile->Analitics->IsFirstUsedUnload);
    // The exception has to travel out of OnNext to the caller. If a handler on the way swallowed
    // it, the crash button would do nothing.
    EXPECT_THROW(view->testCrash.OnNext(), std::runtime_error);
}

TEST_F(DevHud, SelectingALevelTravelsThereAndUnlocksIt) {
    Start();
    for (int i = 0; i < 9; ++i) profiles->profile->Levels.push_back(std::make_shared<LevelProfile>(true));
    // The fake level only records the journey, so the chosen level is made current beforehand, and
    // its profile is the one checked for unlocking.
    profiles->profile->SetCurrentLevel(3);
    auto current = profiles->profile->CurrentLevel();
    ASSERT_NE(current, nullptr);
    // Locked on purpose, so that the unlock after the selection is a visible change.
    current->Unlocked.SetValue(false);
    view->levelSelect.OnNext(3);
    EXPECT_EQ(log, (Log{"go to 3"}));
    EXPECT_TRUE(current->Unlocked.Value());
}

TEST_F(DevHud, CountersFollowTheIslandTheTrunkAndThePool) {
    Start();
    remote->FirstLevelYellowGrassHardnessMultiplier = 1.5f;
    // Lets half a second pass, so the recorded start is compared with a clock that has moved on
    // from its beginning.
    Frames(0.5);
    level->loaded.Execute();
    // The number 4 comes from the profile prepared in SetUp, and it reaches the view when the
    // loading is announced.
    EXPECT_EQ(view->levelNumber, 4);
    EXPECT_EQ(view->custom, "RC [flygHrdMpl]:  1.5");
    ASSERT_TRUE(controller->GameplayStart().has_value());
    // No frame runs between the end of loading and this line, so the stored start must equal the
    // present scaled time.
    EXPECT_NEAR(*controller->GameplayStart(), pump.App().GetTime().ScaledTime(), 1e-9);
    hero->Fill(12, EGrass::Green);
    island->erasedTotal.SetValue(1234567);
    // The grass and hay texts are checked without a frame in between, so they must follow the
    // change itself and not the next tick.
    EXPECT_EQ(view->grassErased, "1,234,567");
    EXPECT_EQ(view->hayCollected, "12");
    pool = std::make_pair(std::size_t{7}, std::size_t{64});
    // The pool is a function that announces no changes, so its text needs a tick. This waits for
    // exactly one frame.
    Frames(1.0 / 60.0);
    EXPECT_EQ(view->hayPool, "7 / 64");
}

TEST(DevHudNumbers, ThousandsAreSeparatedAndWhole) {
    EXPECT_EQ(DevHudController::Thousands(0), "0");
    EXPECT_EQ(DevHudController::Thousands(999), "999");
    EXPECT_EQ(DevHudController::Thousands(1000), "1,000");
    // The fraction is dropped from the text, and the minus sign does not count as a digit when the
    // groups of three are made.
    EXPECT_EQ(DevHudController::Thousands(-12345.4), "-12,345");
}

// The real views over their layouts.
class DevHudViews : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
};

TEST_F(DevHudViews, ThePanelBuildsHiddenWithItsVersionAndTogglesReportTheirState) {
    DevHudView* view = DevHudView::Build(scene, "1.2.3");
    ASSERT_NE(view, nullptr);
    pump.Pump(1);
    EXPECT_FALSE(view->IsPanelShown());
    const auto& parts = view->GetParts();
    ASSERT_NE(parts.version, nullptr);
    EXPECT_EQ(parts.version->GetText(), "v1.2.3");
    EXPECT_FALSE(parts.enableUi->GetGameObject().ActiveSelf());
    std::vector<bool> states;
    // Subscribed before the panel is shown. The list checked below holds just the two clicks, so
    // neither subscribing nor showing the panel may report a state.
    auto subscription = view->OnNoInterToggle().Subscribe([&](bool on) { states.push_back(on); });
    view->SetAcitve(true);
    EXPECT_TRUE(view->IsPanelShown());
    // The toggle starts off, so the first click reports true and the second false, with the label
    // following each time.
    parts.noInter.button->Click();
    EXPECT_EQ(parts.noInter.label->GetText(), "No inter: ON");
    parts.noInter.button->Click();
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(parts.noInter.label->GetText(), "No inter: OFF");
}

TEST_F(DevHudViews, TheLevelSelectorNeverGoesBelowOne) {
    DevHudView* view = DevHudView::Build(scene, "1");
    ASSERT_NE(view, nullptr);
    view->SetAcitve(true);
    pump.Pump(1);
    const auto& selector = view->GetParts().levelSelector;
    std::vector<int> chosen;
    auto subscription = view->OnLevelSelect().Subscribe([&](int n) { chosen.push_back(n); });
    // The selector starts at 1, so a step back has to leave it there. The two steps forward then
    // lead to 3, the first level chosen.
    selector.prev->Click();
    EXPECT_EQ(view->LevelSelector().CurrentValue(), 1);
    selector.next->Click();
    selector.next->Click();
    selector.select->Click();
    // Shows the level the game is on. It must not count as a choice, which is why 7 is absent from
    // the list at the end.
    view->SetLevelNumber(7);
    EXPECT_EQ(selector.value->GetText(), "7");
    // Text that is not a number is refused as a whole: the value stays 7 and does not become 2.
    view->LevelSelector().Type("x2");
    EXPECT_EQ(view->LevelSelector().CurrentValue(), 7);
    // Typing alone chooses nothing; 12 is reported when the select button is clicked.
    view->LevelSelector().Type("12");
    selector.select->Click();
    EXPECT_EQ(chosen, (std::vector<int>{3, 12}));
}

TEST_F(DevHudViews, TheTuningMenuWritesTheLiveConfiguration) {
    DevHudView* view = DevHudView::Build(scene, "1");
    ASSERT_NE(view, nullptr);
    view->SetAcitve(true);
    pump.Pump(1);
    auto hero = std::make_shared<HeroConfig>();
    hero->PivotPosition = 0.4f;
    auto taptic = std::make_shared<TapticConfig>();
    taptic->GrassEraseMaxTapticInSecond = 20;
    taptic->ShorterTapticDelayRatio = 0.5f;
    int changed = 0;
    auto subscription = hero->OnChanged.Subscribe([&] { ++changed; });
    DevMenuView& menu = view->Menu();
    // The menu takes its starting values from these objects and must write back into the same
    // ones, so the test keeps its own pointers to compare.
    menu.Start(hero, taptic);
    EXPECT_FALSE(menu.IsOpen());
    menu.GetParts().open->Click();
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_EQ(changed, 0) << "the sliders start without notifying";
    auto& parts = menu.GetParts();
    // Stops the test if a slider is absent from the layout, before the lines below dereference it.
    ASSERT_TRUE(parts.heroPivotPosition && parts.tapticGrassFreq && parts.shorterTapticDelayRatio);
    EXPECT_FLOAT_EQ(parts.heroPivotPosition->GetSlider()->Value(), 0.4f);
    // The pivot is shown with two decimals, and the taptic frequency below as a whole number.
    EXPECT_EQ(parts.heroPivotPosition->GetValueText()->GetText(), "0.40");
    EXPECT_EQ(parts.tapticGrassFreq->GetValueText()->GetText(), "20");
    parts.heroPivotPosition->GetSlider()->SetValue(0.7f);
    EXPECT_FLOAT_EQ(hero->PivotPosition, 0.7f);
    // Moving the slider once must notify once, so listeners do not handle the same change twice.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(parts.heroPivotPosition->GetValueText()->GetText(), "0.70");
    parts.tapticGrassFreq->GetSlider()->SetValue(30.0f);
    EXPECT_FLOAT_EQ(taptic->GrassEraseMaxTapticInSecond, 30.0f);
    parts.shorterTapticDelayRatio->GetSlider()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(taptic->ShorterTapticDelayRatio, 0.25f);
    parts.close->Click();
    EXPECT_FALSE(menu.IsOpen());
}

TEST_F(DevHudViews, TheActivatorReportsPressesOnlyWhenEnabled) {
    DevHudActivatorView* activator = DevHudActivatorView::Build(scene);
    ASSERT_NE(activator, nullptr);
    pump.Pump(1);
    ASSERT_NE(activator->GetButton(), nullptr);
    EXPECT_FALSE(activator->GetButton()->GetGameObject().ActiveSelf()) << "no hidden button to press at start";
    int presses = 0;
    auto subscription = activator->OnActivateButtonClick().Subscribe([&] { ++presses; });
    // The button is still inactive, so this click must not be reported. With the one after
    // SetEnabled the total is 1.
    activator->GetButton()->Click();
    activator->SetEnabled(true);
    activator->GetButton()->Click();
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace game
