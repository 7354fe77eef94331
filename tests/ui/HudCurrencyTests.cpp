// The wallets and the star rewards on the frame pump, with the real coin flights, the real popup
// and stand-ins for the level flow and the ads manager.

#include "core/config/GameplayConfig.h"
#include "core/config/SecondStarReward.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/LevelProfile.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/IAdsManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "ui/effects/UiGetCoinEffect.h"
#include "ui/hud/HudCurrencyController.h"
#include "ui/hud/HudCurrencyView.h"
#include "ui/hud/TripleGemsPopupView.h"
#include "ui/widgets/NetButtonBase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace game {
namespace {

class StarLevel final : public IGcLevel {
public:
    engine::rx::Observable<int> OnTravel() const override { return travel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return loadingComplete; }
    void SetProgress(float) override {}
    engine::rx::Observable<int> OnStarReceived() const override { return star; }
    int CurrentLevelStars() const override { return stars; }

    engine::rx::ReactiveCommand<int> travel;
    engine::rx::ReactiveCommand<engine::rx::Unit> loadingComplete;
    engine::rx::ReactiveCommand<int> star;
    int stars = 0;
};

class RewardedAds final : public IAdsManager {
public:
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const override { return playing; }
    bool IsRewardedAdAvailable(EAdsPlacement) const override { return available; }
    void ShowRewardedVideo(EAdsPlacement placement) override { shown.push_back(placement); }
    engine::rx::Observable<engine::rx::Unit> RewardCompleted(EAdsPlacement p) const override {
        // Other placements get an empty observable, so a controller listening to the wrong one
        // would never be paid and the tests would notice.
        if (p != EAdsPlacement::TripleGem) return {};
        return completed;
    }
    engine::rx::Observable<engine::rx::Unit> RewardCanceled(EAdsPlacement p) const override {
        if (p != EAdsPlacement::TripleGem) return {};
        return canceled;
    }

    engine::rx::ReactiveProperty<bool> playing{false};
    bool available = false;
    std::vector<EAdsPlacement> shown;
    engine::rx::ReactiveCommand<engine::rx::Unit> completed;
    engine::rx::ReactiveCommand<engine::rx::Unit> canceled;
};

// Fixture for wallets and star rewards. SetUp() builds the view, coin effects and popup, Start()
// connects the controller, and Run() advances frames and ticks until flights land or timers run
// out.
class HudCurrency : public ::testing::Test {
protected:
    void SetUp() override {
        // Shares the manager's own profile, so the tests, the controller and the save fake all
        // look at the same wallets.
        profile = manager->profile;
        for (int i = 0; i < 4; ++i) profile->Levels.push_back(std::make_shared<LevelProfile>(true));
        profile->LevelNumber.SetValue(2);
        // Indexed by level number: level 2 pays 100 for its second star. The neighbours differ, so
        // reading the wrong index would show up in the amount.
        reward->Coins = {0, 10, 100, 5};
        // The third star is worth 5 gems, or 5 * 3 = 15 with the ad, and the offer closes after 4
        // s.
        gameplay->GemsByLevelAmount = 5;
        gameplay->GemsByLevelMultiplier = 3;
        gameplay->GemsByLevelOfferTimeout = 4.0f;

        engine::GameObject& hud = scene.CreateGameObject("Hud");
        soft = &hud.CreateChild("Soft").AddComponent<UiGetCoinEffect>();
        hard = &hud.CreateChild("Hard").AddComponent<UiGetCoinEffect>();
        auto& view = hud.AddComponent<HudCurrencyView>(nullptr, *soft, *hard);
        popup = &TripleGemsPopupView::Build(scene);
        pump.Pump(1);
    }
    // Called after a test has set its wallets, stars and rewards. It can be called again after a
    // Dispose() to begin with a fresh controller on the same scene.
    void Start() {
        HudCurrencyController::Collaborators c;
        // The scene object keeps ownership; the empty owner makes this a plain borrowed pointer.
        // The popup is passed in the same way.
        c.view = std::shared_ptr<IHudCurrencyView>(std::shared_ptr<void>(),
                                                   scene.Find("Hud")->GetComponent<HudCurrencyView>());
        c.popup = std::shared_ptr<ITripleGemsPopupView>(std::shared_ptr<void>(), popup);
        c.profile = profile;
        c.level = level;
        c.profileManager = manager;
        c.ads = ads;
        c.secondStarReward = reward;
        c.gameplay = gameplay;
        engine::Application* app = &pump.App();
        // Takes the step from the application's clock and not from a constant, so the time scale
        // reaches the controller's countdown.
        c.deltaTime = [app] { return app->GetTime().DeltaTime(); };
        controller = std::make_unique<HudCurrencyController>(std::move(c));
        controller->Initialize();
    }
    // The controller goes first so that nothing reacts to the clean-up. The tween manager is
    // shared and not part of the fixture, so leftover tweens are killed here before they can reach
    // into the next test.
    void TearDown() override {
        if (controller) controller->Dispose();
        engine::TweenManager::Shared().KillAll();
    }
    // Frames with the controller ticking, as the container does.
    void Run(double seconds) {
        // Rounds to the nearest frame, so 0.05 s is 3 frames and 4.1 s is 246.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            pump.Pump(1, 1.0 / 60.0);
            controller->Tick();
        }
    }
    bool PopupShown() const { return popup->GetGameObject().ActiveSelf(); }
    const HudCurrencyView& View() { return *scene.Find("Hud")->GetComponent<HudCurrencyView>(); }

    static constexpr double kFlight = 3.0;  // longer than any flight

    // The scene reference below is bound from the pump, so the pump must be declared before it.
    // The controller is last and is therefore destroyed first.
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::Scene& scene = pump.TestScene();
    std::shared_ptr<testing::FakeProfileManager> manager = std::make_shared<testing::FakeProfileManager>();
    std::shared_ptr<GameProfile> profile;
    std::shared_ptr<StarLevel> level = std::make_shared<StarLevel>();
    std::shared_ptr<RewardedAds> ads = std::make_shared<RewardedAds>();
    std::shared_ptr<SecondStarReward> reward = std::make_shared<SecondStarReward>();
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    UiGetCoinEffect* soft = nullptr;
    UiGetCoinEffect* hard = nullptr;
    TripleGemsPopupView* popup = nullptr;
    std::unique_ptr<HudCurrencyController> controller;
};

// Covers both paths to the text: an amount already in the wallet when the controller starts, and
// one that changes afterwards.
TEST_F(HudCurrency, CountersFollowTheWallets) {
    profile->SoftCurrency.SetValue(1234);
    Start();
    EXPECT_EQ(View().SoftText(), "1234");
    profile->HardCurrency.SetValue(7);
    EXPECT_EQ(View().HardText(), "7");
}

TEST_F(HudCurrency, TheSecondStarFliesThirteenCoinsThatAddUpToTheIslandsEntry) {
    Start();
    // The first star pays nothing. It is sent so that the second one arrives as an ordinary step
    // from one to two.
    level->star.Execute(1);
    level->star.Execute(2);
    EXPECT_TRUE(soft->IsBusy());
    int credits = 0;
    // Subscribing calls back at once with the current value, so one call is counted before any
    // coin lands. 100 does not divide by 13, so the coins carry uneven shares that still have to
    // add up exactly.
    auto counting = profile->SoftCurrency.Subscribe([&] { ++credits; });
    Run(kFlight);
    EXPECT_EQ(profile->SoftCurrency.Value(), 100) << "island 2's entry";
    EXPECT_EQ(credits, 1 + 13) << "credited coin by coin (the first call is the replay)";
    EXPECT_EQ(manager->saves, std::vector<bool>{false}) << "one save, when the flight ends";
    // The callback refers to the local counter, while the profile lives on until the fixture is
    // gone, so the subscription ends here.
    counting.Dispose();
}

TEST_F(HudCurrency, AMissingSecondStarEntryPaysNothingAndDoesNotCrash) {
    // Two entries cover indexes 0 and 1, while the current level is 2. The controller has to treat
    // that as no reward, with no flight and no save.
    reward->Coins = {0, 10};
    Start();
    level->star.Execute(2);
    Run(kFlight);
    EXPECT_EQ(profile->SoftCurrency.Value(), 0);
    EXPECT_TRUE(manager->saves.empty());
}

// The controller starts from the island's two stars. A repeated second star and a lower first star
// do not exceed that count, so neither pays or opens the popup.
TEST_F(HudCurrency, StarsThatDoNotRaiseTheCountPayNothing) {
    level->stars = 2;
    Start();
    level->star.Execute(2);
    level->star.Execute(1);
    Run(kFlight);
    EXPECT_EQ(profile->SoftCurrency.Value(), 0);
    EXPECT_FALSE(PopupShown());
}

// A revisited island starts from its own stars at loading complete: after a three-star island,
// one with a single star still pays its second star and opens its third-star popup.
TEST_F(HudCurrency, ARevisitedIslandPaysItsSecondStarAfterAThreeStarIsland) {
    Start();
    level->star.Execute(3);
    controller->Dispose();  // the popup's fate is not this test's
    Start();
    // The popup was left open by the first part, so it is closed by hand; otherwise the last check
    // would pass without the third star opening it.
    popup->SetActive(false);
    level->stars = 1;
    level->loadingComplete.Execute();
    // The count has come down to the new island's single star. Had it stayed at three, the next
    // two star events would be ignored as no progress.
    EXPECT_EQ(controller->StarsShown(), 1);
    level->star.Execute(2);
    Run(kFlight);
    EXPECT_EQ(profile->SoftCurrency.Value(), 100);
    level->star.Execute(3);
    EXPECT_TRUE(PopupShown());
}

// Checks the popup in its opening state: 5 gems plain, 15 with the ad, and a full close slider
// because no time has passed.
TEST_F(HudCurrency, TheThirdStarOpensThePopupWithItsTextsAndAWaitingAdButton) {
    Start();
    level->star.Execute(3);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(popup->GetParts().reward->GetText(), "x5");
    EXPECT_EQ(popup->GetParts().tripleReward->GetText(), "x15");
    EXPECT_FLOAT_EQ(popup->GetParts().closeSlider->Value(), 1.0f);
    const AdsButton& ad = *popup->GetParts().adButton;
    EXPECT_FALSE(ad.IsInteractable()) << "no ad loaded";
    EXPECT_TRUE(ad.IsPreloaderShown());
    // The reward is still owed while the popup is open, so leaving the island now would pay it.
    EXPECT_TRUE(controller->AwardOnTravel());
}

// The ways the popup can end. Completing the ad pays triple; the others pay the plain amount.
enum class EWayOut { Close, AdCompleted, AdCanceled, Timeout, Travel };

struct WayOutCase {
    EWayOut way;
    const char* name;
    int gems;
    int saves;
};

// Lets gtest print the case by name in its messages rather than as raw bytes. It is found through
// the namespace of WayOutCase.
void PrintTo(const WayOutCase& c, std::ostream* os) {
    *os << c.name;
}

// HudCurrency already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class HudCurrencyWayOut : public HudCurrency, public ::testing::WithParamInterface<WayOutCase> {};

// However the popup closes, it pays once; every other way out afterwards pays nothing.
TEST_P(HudCurrencyWayOut, ThePopupPaysOnce) {
    ads->available = true;
    Start();
    level->star.Execute(3);
    ASSERT_TRUE(PopupShown());
    Run(0.05);  // the popup's first start wires its buttons
    // One helper for both phases, first for the way under test and later for the attempts that
    // must have no effect.
    auto wayOut = [&](EWayOut way) {
        switch (way) {
            case EWayOut::Close:
                popup->GetParts().closeButton->Click();
                break;
            case EWayOut::AdCompleted:
                ads->completed.Execute();
                break;
            case EWayOut::AdCanceled:
                ads->canceled.Execute();
                break;
            case EWayOut::Timeout:
                // Slightly over the 4 s offer time, so the countdown is past zero and not resting
                // on its last frame.
                Run(gameplay->GemsByLevelOfferTimeout + 0.1);
                break;
            case EWayOut::Travel:
                level->travel.Execute(3);
                break;
        }
    };
    wayOut(GetParam().way);
    EXPECT_FALSE(PopupShown());
    Run(kFlight);
    EXPECT_EQ(profile->HardCurrency.Value(), GetParam().gems);
    EXPECT_EQ(static_cast<int>(manager->saves.size()), GetParam().saves);
    // Includes the way already used, so repeating it is covered too. Timeout is not in the list,
    // but the two flight waits add up to 6 s, longer than the 4 s offer.
    for (EWayOut other : {EWayOut::Close, EWayOut::AdCompleted, EWayOut::AdCanceled, EWayOut::Travel}) wayOut(other);
    Run(kFlight);
    EXPECT_EQ(profile->HardCurrency.Value(), GetParam().gems) << "nothing pays twice";
}

// Five ways, one save each. The ad's 15 gems are the plain 5 times the multiplier of 3.
INSTANTIATE_TEST_SUITE_P(Ways, HudCurrencyWayOut,
                         ::testing::Values(WayOutCase{EWayOut::Close, "Close", 5, 1},
                                           WayOutCase{EWayOut::AdCompleted, "AdCompleted", 15, 1},
                                           WayOutCase{EWayOut::AdCanceled, "AdCanceled", 5, 1},
                                           WayOutCase{EWayOut::Timeout, "Timeout", 5, 1},
                                           WayOutCase{EWayOut::Travel, "Travel", 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudCurrency, TheAdButtonAsksForTheTripleGemAd) {
    ads->available = true;
    Start();
    level->star.Execute(3);
    // A few frames are needed first, because the popup's buttons are wired on its first start.
    Run(0.05);
    EXPECT_TRUE(popup->GetParts().adButton->IsInteractable());
    popup->GetParts().adButton->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(ads->shown, std::vector<EAdsPlacement>{EAdsPlacement::TripleGem});
}

// A held clock gives the controller a zero step, so 10 s of frames must leave the full 4 s on the
// timer. Afterwards 2 s bring the slider to half, and 2.1 s more pass the end.
TEST_F(HudCurrency, TheCountdownStandsStillWhileTheClockIsHeld) {
    Start();
    level->star.Execute(3);
    pump.GetTime().SetTimeScale(0.0f);
    Run(10.0);
    EXPECT_TRUE(PopupShown());
    EXPECT_FLOAT_EQ(controller->GemTimer(), 4.0f);
    pump.GetTime().SetTimeScale(1.0f);
    Run(2.0);
    EXPECT_NEAR(popup->GetParts().closeSlider->Value(), 0.5f, 0.02f);
    Run(2.1);
    EXPECT_FALSE(PopupShown());
}

// Above the flight's coin cap the cap's coins carry shares that add up to the whole reward.
TEST_F(HudCurrency, AGemRewardAboveTheCoinCapIsPaidInFull) {
    gameplay->GemsByLevelAmount = 20;  // x3 = 60 gems, 40 coins
    Start();
    level->star.Execute(3);
    // The ad is completed directly, without a click. 60 gems over 40 coins is 1.5 each, so
    // whole-gem shares have to differ for the sum to come out right.
    ads->completed.Execute();
    Run(kFlight);
    EXPECT_EQ(profile->HardCurrency.Value(), 60);
}

// A second-star flight asked while the coins of another are still in the air is paid anyway.
TEST_F(HudCurrency, ASecondFlightDuringABusyOneIsStillPaid) {
    Start();
    bool ended = false;
    // Occupies the effect with an unrelated flight, so the star reward below finds it busy.
    soft->Play(10, nullptr, [&] { ended = true; });
    level->star.Execute(2);
    // With no flight of its own, the reward is credited and saved within the star event. The first
    // flight must still reach its end callback.
    EXPECT_EQ(profile->SoftCurrency.Value(), 100) << "paid at once";
    EXPECT_EQ(manager->saves.size(), 1u);
    Run(kFlight);
    EXPECT_TRUE(ended);
}

// --- The ad-aware button

struct ButtonCase {
    // Inputs first; the line after holds the expected results.
    bool active, connected, blocked;
    bool interactable, veil, spinner;
    // Then offered as unavailable (an upgrade row's free button without its ad), hidden and shown
    // again with its screen, and told the loading state once more.
    bool waiting = false;
};

// Puts the inputs into words for gtest's messages, so a failing row can be recognized without
// counting through the table.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << (c.active ? "active" : "inactive") << (c.connected ? " connected" : " offline")
        << (c.blocked ? " blocked" : "") << (c.waiting ? " waiting" : "");
}

class NetButton : public ::testing::TestWithParam<ButtonCase> {
protected:
    engine::testing::FramePump pump;
};

// Applies the row's states one after the other and then reads the button, veil and preloader.
TEST_P(NetButton, StateTable) {
    const ButtonCase& c = GetParam();
    engine::GameObject& go = pump.TestScene().CreateGameObject("Button");
    engine::GameObject& veil = go.CreateChild("Veil");
    engine::GameObject& preloader = go.CreateChild("Preloader");
    auto& button = go.AddComponent<engine::ui::Button>();
    auto& net = go.AddComponent<AdsButton>(button, &veil, &preloader);
    pump.Pump(1);
    net.SetActiveState(c.active);
    net.SetConnectedState(c.connected);
    net.IsBlocked().SetValue(c.blocked);
    // Hiding and showing the object could lose a running spinner, and a repeated connected state
    // could overwrite the missing ad. The row expects the button to keep waiting through both.
    if (c.waiting) {
        net.SetAdAvailability(false);
        go.SetActive(false);
        go.SetActive(true);
        net.SetConnectedState(c.connected);
        EXPECT_EQ(net.IsPreloaderSpinning(), c.spinner);
    }
    EXPECT_EQ(net.IsInteractable(), c.interactable);
    EXPECT_EQ(net.IsVeilShown(), c.veil);
    EXPECT_EQ(net.IsPreloaderShown(), c.spinner);
}

// The button can be pressed when it is active, connected, not blocked and not waiting for its ad;
// the veil is the exact opposite in all rows. The spinner shows for an active button that is
// offline or waiting, so blocking alone never spins it and an inactive button does not spin
// either.
INSTANTIATE_TEST_SUITE_P(Table, NetButton,
                         ::testing::Values(ButtonCase{true, true, false, true, false, false},
                                           ButtonCase{true, false, false, false, true, true},
                                           ButtonCase{false, true, false, false, true, false},
                                           ButtonCase{false, false, false, false, true, false},
                                           ButtonCase{true, true, true, false, true, false},
                                           ButtonCase{true, false, true, false, true, true},
                                           ButtonCase{true, false, false, false, true, true, true},
                                           ButtonCase{true, true, false, false, true, true, true}),
                         [](const auto& info) {
                             const ButtonCase& c = info.param;
                             // All four inputs go into the name. Without the last part the waiting
                             // rows would share a name with plain ones, which gtest does not
                             // accept.
                             return engine::testing::CaseName(
                                 c.active ? "active" : "inactive", c.connected ? "connected" : "offline",
                                 c.blocked ? "blocked" : "free", c.waiting ? "waitingForItsAd" : "");
                         });

TEST(NetButtonEdges, NotAvailableShowsTheSpinnerAndASpinnerSwitchedOnWhileInactiveStaysStill) {
    engine::testing::FramePump pump;
    engine::GameObject& go = pump.TestScene().CreateGameObject("Button");
    engine::GameObject& preloader = go.CreateChild("Preloader");
    auto& button = go.AddComponent<engine::ui::Button>();
    // Built without a veil, so the state changes also have to work when that part is absent.
    auto& net = go.AddComponent<AdsButton>(button, nullptr, &preloader);
    pump.Pump(1);
    net.SetAdAvailability(false);
    EXPECT_TRUE(net.IsPreloaderShown()) << "even though the state alone would not spin it";
    EXPECT_TRUE(net.IsPreloaderSpinning());
    // Compares the real rotation over time, because the spinning flag alone would not prove that
    // the image moves.
    const float before = preloader.GetTransform().LocalEulerAngles().z;
    pump.PumpSeconds(0.2);
    EXPECT_NE(preloader.GetTransform().LocalEulerAngles().z, before);

    go.SetActive(false);
    // Asked for while the button's object is inactive, the spinner must not start. The same call
    // after reactivation does start it.
    net.SetPreloaderActive(true);
    EXPECT_FALSE(net.IsPreloaderSpinning()) << "the button's object is inactive";
    go.SetActive(true);
    net.SetPreloaderActive(true);
    EXPECT_TRUE(net.IsPreloaderSpinning());
}

}  // namespace
}  // namespace game
