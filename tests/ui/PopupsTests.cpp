// The no-connection, rate-us and reset popups over a small navigator that shows the screen whose
// id is current; the popups are the real ones from their layouts, time runs on the frame pump.

#include "core/config/TimingsConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeNetworkStatusManager.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/ProgressResetController.h"
#include "ui/screens/ResetPopup.h"
#include "ui/screens/UiNoInternetController.h"
#include "ui/screens/UiNoInternetScreen.h"
#include "ui/screens/UiRateUsController.h"
#include "ui/screens/UiRateUsScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// Uses the aliasing constructor with an empty owner: the result points at p but has no control
// block, so it does not delete the object. This lets fixture members and scene components be
// handed to code that wants shared pointers. The object must outlive every copy.
template <typename T>
std::shared_ptr<T> NonOwning(T* p) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), p);
}

// Stands in for the real navigation with one current id and a list of screens. A fixture must add
// its screen to the list, or Open changes the id without showing anything.
class Navigator final : public IUiNavigator {
public:
    const engine::rx::ReadOnlyReactiveProperty<EScreen>& Screen() const override { return screen; }
    void Open(EScreen s) override {
        // Counts every request, even for the screen already current, so a repeated open is visible
        // to the tests. The id is used as an index and has to stay below 16.
        ++opens[static_cast<size_t>(s)];
        // The id changes before the screens are told, so a screen that reads it during ShowHide
        // sees the new one. Each registered screen gets a call, true for the match and false for
        // the rest, which is how opening None hides a popup.
        screen.SetValue(s);
        for (IUiScreen* each : screens) each->ShowHide(each->Screen() == s);
    }
    int Opens(EScreen s) const { return opens[static_cast<size_t>(s)]; }
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    std::vector<IUiScreen*> screens;
    std::array<int, 16> opens{};
};

// A level driven by hand: a test executes the loaded command to announce a finished load, and
// reads the counter to see whether the next island was asked for.
class Level final : public IGcLevel {
public:
    engine::rx::Observable<int> OnTravel() const override { return travel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return loaded; }
    void SetProgress(float) override {}
    void GoToNextIsland() override { ++nextIsland; }
    engine::rx::ReactiveCommand<int> travel;
    engine::rx::ReactiveCommand<engine::rx::Unit> loaded;
    int nextIsland = 0;
};

class Popups : public ::testing::Test {
protected:
    // The UI system takes the pump's app, so pump has to stay declared before ui. Members are
    // built in declaration order, whatever the initializer list says.
    Popups() : ui(pump.App(), nullptr, nullptr, nullptr) {
        ui.SetHeadlessScreenSize({540, 960});
        // The waiting times in the no-connection tests are chosen around this 5 second delay.
        timings.NoInternetAutoReconnectDelay = 5.0f;
    }
    // Runs whole frames at 60 per second, ticking the controller by hand after each one. The added
    // half rounds to the nearest frame: 4.9 s gives 294 frames and 5.05 s gives 303.
    void Seconds(double seconds, engine::di::ITickable& tickable) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            pump.Pump(1);
            tickable.Tick();
        }
    }

    engine::testing::FramePump pump;
    engine::ui::UiSystem ui;
    Navigator navigator;
    Level level;
    TimingsConfig timings;
};

class NoInternet : public Popups {
protected:
    NoInternet() {
        screen = UiNoInternetScreen::Build(pump.TestScene());
        // Registered before the controller starts, so that an Open from the controller reaches the
        // popup.
        navigator.screens.push_back(screen);
        UiNoInternetController::Collaborators c;
        c.navigator = NonOwning<IUiNavigator>(&navigator);
        // The same object is passed under two interfaces, once as a screen to navigate to and once
        // as the popup to control.
        c.screen = NonOwning<IUiScreen>(screen);
        c.popup = NonOwning<IUiNoInternetScreen>(screen);
        c.level = NonOwning<IGcLevel>(&level);
        c.timings = NonOwning(&timings);
        // The popup follows the game's network monitor.
        c.network = NonOwning<INetworkStatusManager>(&network);
        // Matches the 60 frames per second of Seconds, so a 5 second delay takes about 300 ticks
        // regardless of how fast the test runs.
        c.deltaTime = [] { return 1.0f / 60.0f; };
        controller = std::make_unique<UiNoInternetController>(std::move(c));
        controller->Initialize();
        pump.Pump(1);
    }
    bool Shown() const { return screen->GetGameObject().ActiveSelf(); }
    bool Connecting() const { return screen->GetParts().connecting->ActiveSelf(); }

    UiNoInternetScreen* screen = nullptr;
    testing::FakeNetworkStatusManager network;
    // Refers into network, which must therefore be declared above it. Setting it is how a test
    // connects or disconnects.
    engine::rx::ReactiveProperty<bool>& online = network.status;
    // Declared last, so it is destroyed first, while the objects it holds without owning are still
    // alive.
    std::unique_ptr<UiNoInternetController> controller;
};

TEST_F(NoInternet, OfflineAtALoadShowsThePopupAfterTheDelayAndTheNextOnlineTryClosesIt) {
    level.loaded.Execute(engine::rx::Unit{});
    // 294 ticks fall short of the delay's 300, and the next 12 bring the total to 306. Staying a
    // few ticks off the boundary keeps float rounding from deciding the result.
    Seconds(4.9, *controller);
    EXPECT_FALSE(Shown());
    Seconds(0.2, *controller);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(Connecting());  // the retry button is offered first
    Seconds(5.0, *controller);
    EXPECT_TRUE(Connecting());  // a try found no network
    Seconds(5.0, *controller);
    EXPECT_FALSE(Connecting());
    online.SetValue(true);
    EXPECT_TRUE(Shown());  // once it has waited, only a try or the button closes it
    // The popup alternates between the button and the connecting state once per delay, and the
    // status is tried as a button phase ends. This wait covers the end of such a phase, now with
    // the network back.
    Seconds(5.1, *controller);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(navigator.screen.Value(), EScreen::None);
}

TEST_F(NoInternet, TheButtonClosesItAtOnceWhenOnline) {
    level.loaded.Execute(engine::rx::Unit{});
    Seconds(5.1, *controller);
    ASSERT_TRUE(Shown());
    screen->GetParts().reconnect->Click();
    EXPECT_TRUE(Connecting());  // still offline: a try starts
    online.SetValue(true);
    // This delay ends the connecting phase that the click began and brings the button back. The
    // following 5 seconds end the button phase, and that try finds the network.
    Seconds(5.1, *controller);
    EXPECT_TRUE(Shown());  // the button again: the next try is one more delay away
    Seconds(5.0, *controller);
    EXPECT_FALSE(Shown());
    // Offline again at the next load, and back before the button is pressed.
    online.SetValue(false);
    level.loaded.Execute(engine::rx::Unit{});
    Seconds(5.1, *controller);
    ASSERT_TRUE(Shown());
    online.SetValue(true);
    screen->GetParts().reconnect->Click();
    // No frame runs between the click and this check, so the popup has to close inside the click
    // itself.
    EXPECT_FALSE(Shown());
}

TEST_F(NoInternet, SeveralLoadsFollowTheStatusOnceAndRunOneLoop) {
    for (int i = 0; i < 3; ++i) {
        level.loaded.Execute(engine::rx::Unit{});
        Seconds(2.0, *controller);  // each load replaces the last one's pending delay
    }
    // Loads came at 0, 2 and 4 s and it is now 6 s. Had the first delay survived, it would have
    // ended at 5 s. The last one ends at 9 s, which the next 3.1 s pass.
    EXPECT_FALSE(controller->IsFollowing());
    Seconds(3.1, *controller);
    EXPECT_TRUE(controller->IsFollowing());
    ASSERT_TRUE(Shown());
    EXPECT_EQ(navigator.Opens(EScreen::NoInternet), 1);
    // One loop: the popup flips exactly once per delay.
    std::vector<bool> states;
    // Samples are one delay apart, so one loop gives alternating values. A second loop flipping in
    // the same interval would undo the first and break the pattern.
    for (int i = 0; i < 4; ++i) {
        Seconds(5.0, *controller);
        states.push_back(Connecting());
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
    // A load while the popup waits restarts the one loop rather than adding a second.
    level.loaded.Execute(engine::rx::Unit{});
    // Lands 0.05 s into the restarted loop. The samples then fall 2.55, 5.05, 7.55 and 10.05 s
    // into it, with flips at 5 and 10 s, which gives false, true, true, false. An extra loop out
    // of step would show between the flips.
    Seconds(5.05, *controller);
    states.clear();
    for (int i = 0; i < 4; ++i) {
        Seconds(2.5, *controller);
        states.push_back(Connecting());
    }
    EXPECT_EQ(states, (std::vector<bool>{false, true, true, false}));
}

TEST_F(NoInternet, OnlineAtTheLoadShowsNothing) {
    online.SetValue(true);
    level.loaded.Execute(engine::rx::Unit{});
    // Long enough for the load delay and a further reconnect delay to pass, so a late popup would
    // be caught too.
    Seconds(12.0, *controller);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(controller->IsWaitToReconnect());
}

// One run of sales. Entry i of opensAfterEach is the running total of openings after the sale at
// saleLevels[i], so both lists need the same length and at least one entry.
struct RateCase {
    int startLevel;
    std::vector<int> saleLevels;
    std::vector<int> opensAfterEach;
};

class RateUs : public Popups, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateUs, AsksOnceFromTheRemoteLevel) {
    const RateCase& p = GetParam();
    UiRateUsScreen* screen = UiRateUsScreen::Build(pump.TestScene());
    navigator.screens.push_back(screen);
    GameProfile profile;
    engine::rx::ReactiveCommand<engine::rx::Unit> sale;
    UiRateUsController::Collaborators c;
    c.navigator = NonOwning<IUiNavigator>(&navigator);
    c.screen = NonOwning<IUiScreen>(screen);
    c.popup = NonOwning<IUiRateUsScreen>(screen);
    c.profile = NonOwning(&profile);
    c.config = [&] { return RateUsConfig{p.startLevel, false}; };
    c.uploadEnd = sale.AsObservable();
    // Declared after the profile, the sale command and the screen pointers it was given, so it
    // goes away before the local objects among them.
    UiRateUsController controller(std::move(c));
    controller.Initialize();
    pump.Pump(1);
    std::vector<int> opens;
    for (int levelNumber : p.saleLevels) {
        // The level is set before the sale fires, because the controller decides on the level
        // current at that moment.
        profile.LevelNumber.SetValue(levelNumber);
        sale.Execute(engine::rx::Unit{});
        pump.Pump(1);
        // Taken before the star is clicked, though the click would not lower it: the count is of
        // openings, not of whether the popup is visible.
        opens.push_back(navigator.Opens(EScreen::RateUs));
        if (screen->GetGameObject().ActiveSelf()) {
            screen->GetParts().stars[4]->Click();  // rated: the popup hides, the navigator goes back
            EXPECT_EQ(navigator.screen.Value(), EScreen::None);
        }
        pump.PumpSeconds(0.5);
    }
    EXPECT_EQ(opens, p.opensAfterEach);
    // The profile flag must be set exactly when the popup has opened, which is what keeps a later
    // sale from asking again.
    EXPECT_EQ(profile.Analitics->IsFirstUsedUnload, p.opensAfterEach.back() > 0);
}

// Start level 0 does not ask at any of the levels tried. With 3, level 2 is too early, level 3
// asks and level 4 stays quiet. A first sale at 5 is already past the start and still asks. Two
// sales on level 1 ask once.
INSTANTIATE_TEST_SUITE_P(Remote, RateUs,
                         ::testing::Values(RateCase{0, {1, 3, 5}, {0, 0, 0}}, RateCase{3, {2, 3, 4}, {0, 1, 1}},
                                           RateCase{3, {5, 6}, {1, 1}}, RateCase{1, {1, 1}, {1, 1}}),
                         [](const auto& info) {
                             // Names must be unique within the suite, so a new case needs a
                             // different pair of start level and first sale level.
                             return engine::testing::CaseName("from level", info.param.startLevel, "first sale on",
                                                              info.param.saleLevels.front());
                         });

class Reset : public Popups {
protected:
    Reset() {
        popup = ResetPopup::Build(pump.TestScene());
        // The popup gets its navigator here, before a test opens it or presses its buttons.
        popup->Construct(NonOwning<IUiNavigator>(&navigator));
        navigator.screens.push_back(popup);
        controller = std::make_unique<ProgressResetController>(
            NonOwning<IUiNavigator>(&navigator), nullptr, NonOwning<IUiScreen>(popup), NonOwning<IResetPopup>(popup),
            NonOwning<IGcLevel>(&level));
        controller->Initialize();
        pump.Pump(1);
    }
    std::string StageText() const { return popup->GetParts().stage->GetText(); }

    ResetPopup* popup = nullptr;
    std::unique_ptr<ProgressResetController> controller;
};

TEST_F(Reset, ThreeTextsNeedThreePressesThenTheNextWorld) {
    // Stops the test here if the count differs, since the texts are indexed up to 2 below.
    ASSERT_EQ(popup->stagesText.size(), 3u);
    navigator.Open(EScreen::ResetPopup);
    pump.Pump(1);
    EXPECT_EQ(StageText(), popup->stagesText[0]);
    popup->GetParts().confirm->Click();
    EXPECT_EQ(StageText(), popup->stagesText[1]);
    popup->GetParts().confirm->Click();
    EXPECT_EQ(StageText(), popup->stagesText[2]);
    EXPECT_EQ(level.nextIsland, 0);
    // The first two presses only advance the text. This third one, on the last text, asks for the
    // next island and closes the popup.
    popup->GetParts().confirm->Click();
    EXPECT_EQ(level.nextIsland, 1);
    EXPECT_EQ(navigator.screen.Value(), EScreen::None);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
}

TEST_F(Reset, ReopeningStartsAtTheFirstTextAndClosingDoesNothing) {
    navigator.Open(EScreen::ResetPopup);
    pump.Pump(1);
    popup->GetParts().confirm->Click();
    popup->GetParts().confirm->Click();
    popup->GetParts().close->Click();
    pump.Pump(1);
    EXPECT_EQ(navigator.screen.Value(), EScreen::None);
    EXPECT_EQ(level.nextIsland, 0);
    pump.PumpSeconds(0.5);
    navigator.Open(EScreen::ResetPopup);
    pump.Pump(1);
    EXPECT_EQ(StageText(), popup->stagesText[0]);
    // With the two before closing, these make four presses in all. A count kept across the
    // reopening would have reached three and moved to the next island.
    popup->GetParts().confirm->Click();
    popup->GetParts().confirm->Click();
    EXPECT_EQ(level.nextIsland, 0);
}

}  // namespace
}  // namespace game
