// The HUD for play: the level buttons follow the island's stars, the progress bar and trunk bar
// start afresh with each island, and the root's visibility obeys the developer HUD's switch.
// Views are the real ones built from their layouts; the level and trunk are fakes driven by hand.

#include "core/config/EBoost.h"
#include "core/config/TimingsConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "hero/boosts/IBoostsManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeBoostsManager.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeUiNavigator.h"
#include "ui/hud/HudBoostView.h"
#include "ui/hud/HudController.h"
#include "ui/hud/HudLevelController.h"
#include "ui/hud/HudLevelProgressController.h"
#include "ui/hud/HudLevelProgressView.h"
#include "ui/hud/HudLevelView.h"
#include "ui/hud/HudTrunkController.h"
#include "ui/hud/HudTrunkView.h"
#include "ui/hud/HudView.h"
#include "ui/hud/ITripleGemsPopupView.h"
#include "ui/screens/IUiSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::FakeGcUpgrade;
using testing::FakeHeroTrunk;
using testing::FakeUiNavigator;

// The aliasing constructor is given an empty owner, so the result points at p but has no control
// block and never deletes it. The pointee must therefore outlive whatever holds the pointer, and a
// weak_ptr taken from the result would count as expired at once.
template <typename T>
std::shared_ptr<T> NonOwning(T* p) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), p);
}

// A level with no logic of its own. Writing stars, final or progress directly is silent, which is
// how a test sets the state before a controller starts; the commands announce changes only when a
// test or a helper below executes them.
class Level final : public IGcLevel {
public:
    engine::rx::Observable<int> OnTravel() const override { return travel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return loaded; }
    // Stores the value without executing progressChange, so a test that wants listeners told must
    // fire that command itself.
    void SetProgress(float value) override { progress = value; }
    engine::rx::Observable<int> OnStarReceived() const override { return star; }
    engine::rx::Observable<float> OnLevelProgressChange() const override { return progressChange; }
    int CurrentLevelStars() const override { return stars; }
    bool IsFinalLevel() const override { return final; }
    float CurrentProgress() const override { return progress; }
    void GoToNextIsland() override { ++nextIsland; }

    // The count rises before the command runs, so a handler sees the same number in its argument
    // and in CurrentLevelStars. Starting from 2, both read 3.
    void ReceiveStar() {
        ++stars;
        star.Execute(stars);
    }
    // Touches none of the state, so until Arrive is called the level still reports the stars and
    // final flag of the island being left. The cancellation tests depend on that gap.
    void Travel() { travel.Execute(2); }
    // The new island's state, then its loading complete.
    void Arrive(int newStars, bool isFinal, float newProgress = 0.0f) {
        // All three fields must be written before loaded executes, because the tests check the
        // buttons straight after Arrive and so need handlers to find the new island's values.
        stars = newStars;
        final = isFinal;
        progress = newProgress;
        loaded.Execute(engine::rx::Unit{});
    }

    engine::rx::ReactiveCommand<int> travel;
    engine::rx::ReactiveCommand<engine::rx::Unit> loaded;
    engine::rx::ReactiveCommand<int> star;
    engine::rx::ReactiveCommand<float> progressChange;
    int stars = 0;
    // The word final is special only in certain positions in C++, so it is legal as a field name
    // here.
    bool final = false;
    float progress = 0.0f;
    int nextIsland = 0;
};

// Only the disabled command matters here: executing it stands for the popup having closed, which
// starts the delayed offer in the level controller. The click and close streams are default
// observables that no test drives.
class GemsPopup final : public ITripleGemsPopupView {
public:
    engine::rx::Observable<engine::rx::Unit> OnAdsClick() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnClose() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnDisabled() const override { return disabled; }
    void SetActive(bool) override {}
    void SetCloseProgress(float) override {}
    void SetReward(int) override {}
    void SetTripleReward(int) override {}
    void SetAdButtonActive(bool) override {}
    engine::rx::ReactiveCommand<engine::rx::Unit> disabled;
};

// A headless 540 x 960 interface with the HUD's views from their layouts.
class Hud : public ::testing::Test {
protected:
    // ui is built from pump.App(), which works only because pump is declared ahead of it; members
    // are initialised in declaration order.
    Hud() : ui(pump.App(), nullptr, nullptr, nullptr) {
        ui.SetHeadlessScreenSize({540, 960});
        root = HudView::Build(pump.TestScene());
        levelView = HudLevelView::Build(pump.TestScene());
        progressView = HudLevelProgressView::Build(pump.TestScene());
        trunkView = HudTrunkView::Build(pump.TestScene());
        // The tests' run times are chosen around this one second: 0.9 falls short of it, and 0.9 +
        // 0.2 or 1.1 passes it.
        timings.NextLevelButtonShowDelay = 1.0f;
        pump.Pump(1);
    }

    // Initialize runs before the controller is returned, so a test that cares about the starting
    // look must set the level's stars and final flag before calling this. Later changes reach the
    // controller only through the level's commands or the popup's.
    std::unique_ptr<HudLevelController> MakeLevelController() {
        HudLevelController::Collaborators c;
        c.view = NonOwning<IHudLevelView>(levelView);
        c.level = NonOwning<IGcLevel>(&level);
        c.navigator = NonOwning<IUiNavigator>(&navigator);
        c.popup = NonOwning<ITripleGemsPopupView>(&popup);
        c.timings = NonOwning(&timings);
        // Reads the pump's clock anew at each call instead of storing a step. It captures the
        // fixture, so the controller must not outlive it; the tests keep controllers in locals.
        c.deltaTime = [this] { return static_cast<float>(pump.GetTime().DeltaTime()); };
        auto controller = std::make_unique<HudLevelController>(std::move(c));
        controller->Initialize();
        return controller;
    }
    // Frames of the pump with the controller ticked, as the platform scene does.
    void Run(HudLevelController& controller, double seconds) {
        // Assumes 60 frames a second. Adding 0.5 rounds to the nearest frame, so a product that
        // lands just under a whole number is not cut short: 0.9 gives 54 frames and 0.2 gives 12.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The pump goes first so that the tick that follows reads the delta time of the frame
            // just pumped.
            pump.Pump(1);
            controller.Tick();
        }
    }

    bool NextShown() const { return levelView->GetParts().nextLevelButton->GetGameObject().ActiveSelf(); }
    bool ResetShown() const { return levelView->GetParts().resetButton->GetGameObject().ActiveSelf(); }
    bool NoticeShown() const { return levelView->GetParts().resetNotification->ActiveSelf(); }
    std::vector<bool> LitStars() const {
        std::vector<bool> lit;
        for (const auto& s : progressView->GetParts().stars) {
            // Each slot must show exactly one of its lit star and its reward, so every caller also
            // checks that the two swap together. A failure here is recorded but does not stop the
            // test.
            EXPECT_NE(s.ActiveStar->ActiveSelf(), s.Reward->ActiveSelf());
            lit.push_back(s.ActiveStar->ActiveSelf());
        }
        return lit;
    }

    // Declared first because tweens and ui both take its App while being constructed. Destruction
    // runs in reverse, so they are gone before the pump is.
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::ui::UiSystem ui;
    // Plain pointers to the views built into the pump's scene; the fixture does not delete them,
    // and controllers receive them through NonOwning.
    HudView* root = nullptr;
    HudLevelView* levelView = nullptr;
    HudLevelProgressView* progressView = nullptr;
    HudTrunkView* trunkView = nullptr;
    Level level;
    FakeUiNavigator navigator;
    GemsPopup popup;
    TimingsConfig timings;
};

TEST_F(Hud, EveryViewIsBuiltFromItsLayout) {
    ASSERT_NE(root, nullptr);
    ASSERT_NE(levelView, nullptr);
    ASSERT_NE(progressView, nullptr);
    ASSERT_NE(trunkView, nullptr);
    EXPECT_EQ(progressView->GetParts().stars.size(), 3u);
    EXPECT_NE(root->GetParts().settingsButton, nullptr);
}

// One row of input and expected buttons. Both parameterised tests share the rows, but the one
// about loading ignores next.
struct ButtonCase {
    int stars;
    bool final;
    bool next, reset, notice;
};

class LevelButtons : public Hud, public ::testing::WithParamInterface<ButtonCase> {};

// No command is fired, so whatever shows was decided by Initialize alone. With three stars on an
// island that is not final, the next button is there at once, with no delay.
TEST_P(LevelButtons, FollowTheStarsAtStart) {
    const ButtonCase& p = GetParam();
    level.stars = p.stars;
    level.final = p.final;
    auto controller = MakeLevelController();
    EXPECT_EQ(NextShown(), p.next);
    EXPECT_EQ(ResetShown(), p.reset);
    EXPECT_EQ(NoticeShown(), p.notice);
}

// The controller starts on an island with no stars and learns the new state from the arrival. The
// row with 3 stars and not final expects next at start, yet here it must stay hidden, since
// arriving does not count as earning the third star.
TEST_P(LevelButtons, FollowTheStarsAfterLoadingButTheNextIslandWaitsForTheThirdStar) {
    const ButtonCase& p = GetParam();
    auto controller = MakeLevelController();
    level.Travel();
    level.Arrive(p.stars, p.final);
    EXPECT_FALSE(NextShown());
    EXPECT_EQ(ResetShown(), p.reset);
    EXPECT_EQ(NoticeShown(), p.notice);
}

// Every star count from 0 to 3, for both kinds of island. Next needs three stars and a non-final
// island; reset needs a final island and at least one star; the notice needs a final island and
// all three.
INSTANTIATE_TEST_SUITE_P(
    Stars, LevelButtons,
    ::testing::Values(ButtonCase{0, false, false, false, false}, ButtonCase{1, false, false, false, false},
                      ButtonCase{2, false, false, false, false}, ButtonCase{3, false, true, false, false},
                      ButtonCase{0, true, false, false, false}, ButtonCase{1, true, false, true, false},
                      ButtonCase{2, true, false, true, false}, ButtonCase{3, true, false, true, true}),
    [](const auto& info) {
        return engine::testing::CaseName(info.param.stars, "stars", info.param.final ? "final" : "not final");
    });

TEST_F(Hud, TheThirdStarPopupsCloseOffersTheNextIslandAfterTheDelay) {
    // Two stars, so that the ReceiveStar below delivers the third.
    level.stars = 2;
    auto controller = MakeLevelController();
    level.ReceiveStar();
    // The wait is counted from the popup's closing, not from the star itself.
    popup.disabled.Execute(engine::rx::Unit{});
    Run(*controller, 0.9);
    EXPECT_FALSE(NextShown());
    // The second run continues the same wait: 54 + 12 frames make 1.1 seconds, past the one second
    // delay.
    Run(*controller, 0.2);
    EXPECT_TRUE(NextShown());
    levelView->GetParts().nextLevelButton->Click();
    EXPECT_EQ(level.nextIsland, 1);
}

TEST_F(Hud, OnTheFinalIslandTheThirdStarLightsTheResetNotice) {
    level.stars = 2;
    level.final = true;
    auto controller = MakeLevelController();
    // The button is already up with two stars, so the third changes only the notice, and that only
    // after the delay.
    EXPECT_TRUE(ResetShown());
    level.ReceiveStar();
    popup.disabled.Execute(engine::rx::Unit{});
    EXPECT_FALSE(NoticeShown());
    Run(*controller, 1.1);
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(levelView->NotificationShaking());
    EXPECT_FALSE(NextShown());
    levelView->GetParts().resetButton->Click();
    // Comparing the whole list also proves that nothing else was opened along the way.
    EXPECT_EQ(navigator.opened, std::vector<EScreen>{EScreen::ResetPopup});
}

// Unlike the notice, the button appears within the star's own handler: no popup closes and no
// frame is pumped.
TEST_F(Hud, TheFirstStarOnTheFinalIslandShowsTheResetButton) {
    level.final = true;
    auto controller = MakeLevelController();
    EXPECT_FALSE(ResetShown());
    level.ReceiveStar();
    EXPECT_TRUE(ResetShown());
    EXPECT_FALSE(NoticeShown());
}

TEST_F(Hud, ATravelBeforeTheDelayEndsCancelsTheOffer) {
    level.stars = 3;
    auto controller = MakeLevelController();
    popup.disabled.Execute(engine::rx::Unit{});
    // Half the delay has passed, so the offer is still pending when the travel comes.
    Run(*controller, 0.5);
    level.Travel();
    // The new island also has three stars, so an offer that survived would have a reason to show.
    // The two seconds that follow far exceed the half second that was left.
    level.Arrive(3, false);
    Run(*controller, 2.0);
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(controller->HasPendingShow());
}

// The travel closes the third-star popup; whichever of the two handlers runs first, the island
// arrived at gets no offer meant for the one left.
class TravelClosesThePopup : public Hud, public ::testing::WithParamInterface<bool> {};

TEST_P(TravelClosesThePopup, InEitherHandlerOrderNoOfferReachesTheNextIsland) {
    const bool popupFirst = GetParam();
    level.stars = 3;
    level.final = true;
    // Left empty so that the controller can be created on either side of the subscription below;
    // that order decides which travel handler runs first.
    std::unique_ptr<HudLevelController> controller;
    if (!popupFirst) controller = MakeLevelController();
    // The popup's own travel handler (the currency controller) closes it.
    auto closing = level.travel.Subscribe([this](int) { popup.disabled.Execute(engine::rx::Unit{}); });
    if (popupFirst) controller = MakeLevelController();
    level.Travel();
    level.Arrive(3, true);  // a revisit of another three-star final island
    // Arriving at a final island with three stars lights the notice by itself. Putting it out by
    // hand means that if it is lit at the end, only a leftover offer can have done it.
    levelView->SetResetNotificationActive(false);
    Run(*controller, 2.0);
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(controller->HasPendingShow());
    closing.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Orders, TravelClosesThePopup, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "PopupHandlerFirst" : "LevelHandlerFirst");
});

TEST_F(Hud, AZeroStarIslandShowsAnEmptyRowAndItsOwnProgress) {
    level.stars = 3;
    level.progress = 1.0f;
    auto first = std::make_unique<HudLevelProgressController>(NonOwning<IHudLevelProgressView>(progressView),
                                                              NonOwning<IGcLevel>(&level));
    first->Initialize();
    EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, true}));
    EXPECT_FLOAT_EQ(progressView->GetParts().progress->FillAmount(), 1.0f);
    // The island scene goes, and its controller with it.
    first->Dispose();
    first.reset();
    level.stars = 0;
    level.progress = 0.2f;
    HudLevelProgressController second(NonOwning<IHudLevelProgressView>(progressView), NonOwning<IGcLevel>(&level));
    second.Initialize();
    EXPECT_EQ(LitStars(), (std::vector<bool>{false, false, false}));
    EXPECT_FLOAT_EQ(progressView->GetParts().progress->FillAmount(), 0.2f);
    // The level's own progress stays at 0.2, so a bar at 0.45 shows that the value carried by the
    // event is used.
    level.progressChange.Execute(0.45f);
    EXPECT_FLOAT_EQ(progressView->GetParts().progress->FillAmount(), 0.45f);
}

TEST_F(Hud, TheFirstStarLightsItsStarAndPlaysTheNextIslandBanner) {
    HudLevelProgressController controller(NonOwning<IHudLevelProgressView>(progressView), NonOwning<IGcLevel>(&level));
    controller.Initialize();
    // Stars start at 0, so this is the first.
    level.ReceiveStar();
    EXPECT_EQ(LitStars(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(progressView->GetParts().nextLevelText->GetText(), progressView->Effect().nextLevelText);
    EXPECT_TRUE(progressView->Effect().IsPlaying());
    // Long enough for the banner to end, so that the check after the second star would catch a new
    // start and not the tail of the old one.
    pump.PumpSeconds(3.0);
    EXPECT_FALSE(progressView->Effect().IsPlaying());
    level.ReceiveStar();
    EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(progressView->Effect().IsPlaying());  // only the first star announces the island
}

TEST_F(Hud, OnTheFinalIslandTheBannerAnnouncesTheNextWorld) {
    level.final = true;
    HudLevelProgressController controller(NonOwning<IHudLevelProgressView>(progressView), NonOwning<IGcLevel>(&level));
    controller.Initialize();
    level.ReceiveStar();
    EXPECT_EQ(progressView->GetParts().nextLevelText->GetText(), progressView->Effect().nextWorldText);
}

// Only the endless trunk, switched off.
class Boosts final : public testing::FakeBoostsManager {
public:
    // The tests reach the state through at(), which throws for a missing key, so the entry has to
    // exist from the start.
    Boosts() {
        states.emplace(EBoost::EndlessTrunk, false);
        timers.emplace(EBoost::EndlessTrunk, 0.0f);
    }
};

// Adds a running trunk controller to the HUD fixture. The size and the upgrade property are set
// before Initialize, which is why the bar reads 0 / 4 before any hay is added.
class Trunk : public Hud {
protected:
    Trunk() {
        upgrades.trunkSize = 4;
        // Tests use this property as the signal that the size may have changed; the size itself
        // comes from the upgrades fake.
        profile.Upgrades[EUpgrade::TrunkSize] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
        HudTrunkController::Collaborators c;
        c.view = NonOwning<IHudTrunkView>(trunkView);
        c.hero = NonOwning<IHeroTrunk>(&hero);
        c.upgrades = NonOwning<IGcUpgrade>(&upgrades);
        c.profile = NonOwning(&profile);
        c.boosts = NonOwning<IBoostsManager>(&boosts);
        c.navigator = NonOwning<IUiNavigator>(&navigator);
        controller = std::make_unique<HudTrunkController>(std::move(c));
        controller->Initialize();
    }
    // Counts the pulses by watching the effect start.
    int Fill(int count) {
        int pulses = 0;
        for (int i = 0; i < count; ++i) {
            // Hay goes in one unit at a time and the effect is checked before any frame is pumped.
            // The second pumped afterwards lets a pulse finish, so it is not counted again on the
            // next unit.
            hero.Fill(1, EGrass::Green);
            if (trunkView->FullEffect().IsPlaying()) ++pulses;
            pump.PumpSeconds(1.0);
        }
        return pulses;
    }
    std::string Text() const { return trunkView->GetParts().fillText->GetText(); }
    float FillRate() const { return trunkView->GetParts().fill->FillAmount(); }

    FakeHeroTrunk hero;
    FakeGcUpgrade upgrades;
    GameProfile profile;
    Boosts boosts;
    // Declared last, so it is destroyed before the fakes it holds unowned pointers to.
    std::unique_ptr<HudTrunkController> controller;
};

TEST_F(Trunk, ShowsTheHayOverTheSize) {
    EXPECT_EQ(Text(), "0 / 4");
    hero.Fill(3, EGrass::Green);
    EXPECT_EQ(Text(), "3 / 4");
    EXPECT_FLOAT_EQ(FillRate(), 0.75f);
    // Changing the size alone tells nobody. The upgrade level set on the next line is what makes
    // the bar read it again, giving 3 / 6 with the hay unchanged.
    upgrades.trunkSize = 6;
    profile.Upgrades[EUpgrade::TrunkSize]->SetValue(1);
    EXPECT_EQ(Text(), "3 / 6");
}

TEST_F(Trunk, PulsesOncePerFilling) {
    // The fourth unit reaches the size of 4, and only that one pulses.
    EXPECT_EQ(Fill(4), 1);
    EXPECT_EQ(Fill(1), 0);  // over the size: still the same filling
    EGrass grass;
    // Each call takes one unit, so the count goes from 5 to 2. Dropping below the size is what
    // allows the next pulse: the following units make 3, which is silent, and 4, which pulses.
    hero.UnloadHay(grass);
    hero.UnloadHay(grass);
    hero.UnloadHay(grass);  // 2 of 4
    EXPECT_EQ(Fill(1), 0);
    EXPECT_EQ(Fill(1), 1);
    EXPECT_TRUE(controller->IsFull());
}

TEST_F(Trunk, LeavingTheEndlessStateRefreshesTheBar) {
    boosts.states.at(EBoost::EndlessTrunk).SetValue(true);
    EXPECT_FALSE(trunkView->GetParts().commonTrunk->ActiveSelf());
    EXPECT_TRUE(trunkView->GetParts().infiniteTrunk->ActiveSelf());
    // Under the boost the size is unbounded; the count changes without the bar being asked.
    hero.resource.SetValue(9);
    upgrades.trunkSize = 12;
    boosts.states.at(EBoost::EndlessTrunk).SetValue(false);
    EXPECT_TRUE(trunkView->GetParts().commonTrunk->ActiveSelf());
    EXPECT_FALSE(trunkView->GetParts().infiniteTrunk->ActiveSelf());
    EXPECT_EQ(Text(), "9 / 12");
    EXPECT_FLOAT_EQ(FillRate(), 0.75f);
}

TEST_F(Trunk, TheEndlessLookPulsesAndSweepsItsHighlightWhileTheBoostHoldsTheTrunk) {
    UiBoostInfinityTruckFx* fx = trunkView->GetParts().infiniteFx;
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(&fx->GetGameObject(), trunkView->GetParts().infiniteTrunk);
    EXPECT_FALSE(fx->IsRunning());
    // Kept from before the boost, to show both that the highlight moves while running and that
    // stopping puts it back exactly where it began.
    const glm::vec2 start = fx->HighlightPosition();
    boosts.states.at(EBoost::EndlessTrunk).SetValue(true);
    EXPECT_TRUE(fx->IsRunning());
    pump.PumpSeconds(0.3);
    EXPECT_GT(fx->HighlightPosition().y, start.y);
    boosts.states.at(EBoost::EndlessTrunk).SetValue(false);
    EXPECT_FALSE(fx->IsRunning());
    EXPECT_EQ(fx->HighlightPosition(), start);
}

class TrunkByScreen : public Trunk, public ::testing::WithParamInterface<EScreen> {};

// The navigator fake is the only input: opening a screen must be enough to hide or show the trunk,
// with no hay or boost change. EScreen::None stands for the bare HUD.
TEST_P(TrunkByScreen, ShowsOnlyOnTheBareHudAndUnderTheBoostPopup) {
    const EScreen screen = GetParam();
    navigator.Open(screen);
    EXPECT_EQ(trunkView->GetParts().trunk->ActiveSelf(), screen == EScreen::None || screen == EScreen::Boost);
}

INSTANTIATE_TEST_SUITE_P(Screens, TrunkByScreen,
                         ::testing::Values(EScreen::None, EScreen::Boost, EScreen::Upgrade, EScreen::Shop,
                                           EScreen::Trolley, EScreen::RateUs, EScreen::NoInternet, EScreen::ResetPopup),
                         [](const auto& info) { return std::string(engine::EnumName(info.param)); });

TEST_F(Hud, SetActiveAfterUiVisibilityOffKeepsTheHudHidden) {
    std::vector<bool> joystick;
    // The callback is recorded to show who drives it: only the two SetUiVisibility calls add
    // entries, and neither SetActive call does.
    root->SetJoystickVisibility([&](bool v) { joystick.push_back(v); });
    root->SetUiVisibility(false);
    // Being active is not enough while the switch is off, so the root stays hidden until the
    // switch returns.
    root->SetActive(true);
    EXPECT_FALSE(root->GetParts().root->ActiveSelf());
    root->SetUiVisibility(true);
    EXPECT_TRUE(root->GetParts().root->ActiveSelf());
    root->SetActive(false);
    EXPECT_FALSE(root->GetParts().root->ActiveSelf());
    EXPECT_EQ(joystick, (std::vector<bool>{false, true}));
}

// Only Open has an effect, counting its calls so that a test can tell one opening from none or
// several.
class Settings final : public IUiSettings {
public:
    engine::rx::ReactiveProperty<bool>& VibroSetting() override { return vibro; }
    const engine::rx::ReactiveProperty<bool>& IsOpened() const override { return opened; }
    engine::rx::Observable<engine::rx::Unit> OnPrivacySettingsButtonClick() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnPrivacyButtonClick() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnTermsOfUseButtonClick() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnSupportButtonClick() const override { return {}; }
    void Open() override { ++opens; }
    void SetVibroActive(bool) override {}
    void SetVersion(std::string) override {}
    void SetPrivacySettingsActive(bool) override {}
    void RefreshButtons() override {}
    engine::rx::ReactiveProperty<bool> vibro{false};
    engine::rx::ReactiveProperty<bool> opened{false};
    int opens = 0;
};

TEST_F(Hud, TheGearOpensSettingsAndTheWalletsAndStoreOpenTheOfferStore) {
    Settings settings;
    HudController controller(NonOwning<IHudView>(root), NonOwning<IUiSettings>(&settings));
    controller.Initialize();
    int store = 0;
    // Three different buttons feed this one stream, hence the count of 3 after one click on each.
    auto sub = root->OnOfferShopOpen().Subscribe([&] { ++store; });
    root->GetParts().settingsButton->Click();
    EXPECT_EQ(settings.opens, 1);
    root->GetParts().offerShopButton->Click();
    root->GetParts().softCurrencyButton->Click();
    root->GetParts().hardCurrencyButton->Click();
    EXPECT_EQ(store, 3);
    // The button outlives the controller's interest in it: after Dispose another click must leave
    // the count at 1.
    controller.Dispose();
    root->GetParts().settingsButton->Click();
    EXPECT_EQ(settings.opens, 1);
    sub.Dispose();
}

}  // namespace
}  // namespace game
