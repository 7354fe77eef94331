// The bonus for upgrades and the ad countdown: the reward label and amount, when the offer shows,
// waits, pauses and ends, and the countdown's window. Time runs on the frame pump.

#include "core/config/AdsConfig.h"
#include "core/config/UiConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "services/IAdsManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeUiNavigator.h"
#include "ui/hud/AdsTimerViews.h"
#include "ui/hud/HudAdsTimerController.h"
#include "ui/hud/HudBonusForUpgradeController.h"
#include "ui/hud/HudBonusForUpgradeView.h"
#include "ui/hud/IHudCurrencyView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::FakeGcUpgrade;
using testing::FakeUiNavigator;
using State = HudBonusForUpgradeController::EState;

// Wraps a raw pointer for an API that takes shared_ptr while the fixture keeps ownership. Naming T
// explicitly also converts a fake to its interface, as in NonOwning<IAdsManager>(&ads). The object
// must outlive every copy of the result.
template <typename T>
std::shared_ptr<T> NonOwning(T* p) {
    // The aliasing constructor pairs an empty owner with p: there is no control block and no
    // delete, yet get() returns p and the pointer tests true. A weak_ptr made from it would be
    // expired at once.
    return std::shared_ptr<T>(std::shared_ptr<void>(), p);
}

// A reward in coins and the label it must produce.
struct LabelCase {
    int reward;
    std::string label;
};

class RewardLabel : public ::testing::TestWithParam<LabelCase> {};

// The label cuts and never rounds up: 1550 gives 1.5K, 999 gives 0.9K and 9999 gives 9.9K. From
// ten thousand on the tenth is dropped, so 12345 is 12K, and a zero tenth is left out, so 1000 is
// 1K and 99 is 0K.
TEST_P(RewardLabel, IsInThousandsWithAPoint) {
    EXPECT_EQ(HudBonusForUpgradeController::RewardLabel(GetParam().reward), GetParam().label);
}

// The case name is made from the reward alone, so two cases with the same reward would clash,
// because gtest wants unique names within a suite.
INSTANTIATE_TEST_SUITE_P(Rewards, RewardLabel,
                         ::testing::Values(LabelCase{12345, "12K"}, LabelCase{1550, "1.5K"}, LabelCase{999, "0.9K"},
                                           LabelCase{1000, "1K"}, LabelCase{99, "0K"}, LabelCase{10000, "10K"},
                                           LabelCase{9999, "9.9K"}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.reward); });

class Ads final : public IAdsManager {
public:
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const override { return playing; }
    bool IsRewardedAdAvailable(EAdsPlacement) const override { return available; }
    // Asking for a video just records the placement. No reward follows until a test executes
    // completed, which keeps the press and the payout separately checkable.
    void ShowRewardedVideo(EAdsPlacement p) override { shown.push_back(p); }
    engine::rx::Observable<engine::rx::Unit> RewardCompleted(EAdsPlacement) const override { return completed; }
    engine::rx::Observable<float> SecondsToInterstitial() const override { return seconds; }
    engine::rx::ReactiveProperty<bool> playing{false};
    engine::rx::ReactiveCommand<engine::rx::Unit> completed;
    // Starts at 60 s, well outside the 5 s window that the countdown tests configure.
    engine::rx::ReactiveProperty<float> seconds{60.0f};
    bool available = true;
    std::vector<EAdsPlacement> shown;
};

// Currency view without a coin flight: the reward is handed over and ended within the call, so the
// wallet and the save can be checked right after the ad completes.
class Wallet final : public IHudCurrencyView {
public:
    void SetSoftCurrencyAmount(std::int64_t) override {}
    void SetHardCurrencyAmount(int) override {}
    void PlaySoftCurrencyReward(int c, int total, std::function<void(int)> perCoin,
                                std::function<void()> end) override {
        coins = c;
        // The whole total arrives as one share, and end() comes after it. That order matches a
        // flight whose last coin lands before the flight is reported over.
        perCoin(total);
        end();
    }
    void PlayHardCurrencyReward(int, std::function<void(int)>, std::function<void()>) override {}
    int coins = 0;
};

// Fixture for the upgrade offer. The constructor sets up a player who is short of money, a test
// adjusts that, Start() builds the controller, and Seconds() moves the frames and the controller
// together.
class Bonus : public ::testing::Test {
protected:
    Bonus() : ui(pump.App(), nullptr, nullptr, nullptr) {
        ui.SetHeadlessScreenSize({540, 960});
        view = HudBonusForUpgradeView::Build(pump.TestScene());
        // The offer waits 10 s, stays for 6 s, and its timer image is scaled by 0.7. The times and
        // fill amounts expected below follow from these three values.
        config.BonusForUpgradeShowDelay = 10.0f;
        config.BonusForUpgradeHideDelay = 6.0f;
        config.BonusForUpgradeProgressOffset = 0.7f;
        for (EUpgrade type : {EUpgrade::SawCount, EUpgrade::ProngsCount, EUpgrade::RotationSpeed, EUpgrade::TrunkSize})
            profile.Upgrades[type] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
        // The trunk is deliberately the cheapest. With 100 coins the player could buy it at 50 but
        // not the cheapest saw upgrade at 200, so counting the trunk by mistake would change the
        // state the tests expect. The default reward is 200 + 300 = 500.
        upgrades.nextPrices = {{EUpgrade::SawCount, 300},
                               {EUpgrade::ProngsCount, 200},
                               {EUpgrade::RotationSpeed, 500},
                               {EUpgrade::TrunkSize, 50}};
        profile.SoftCurrency.SetValue(100);
        pump.Pump(1);
    }
    // Kept apart from the constructor so that a test can change the wallet, prices, ads or
    // multiplier before the controller first reads them.
    void Start() {
        HudBonusForUpgradeController::Collaborators c;
        c.view = NonOwning<IHudBonusForUpgradeView>(view);
        c.profile = NonOwning(&profile);
        c.upgrades = NonOwning<IGcUpgrade>(&upgrades);
        c.profileManager = NonOwning<IGameProfileManager>(&saves);
        c.ads = NonOwning<IAdsManager>(&ads);
        c.currencyView = NonOwning<IHudCurrencyView>(&wallet);
        c.uiConfig = NonOwning(&config);
        c.navigator = NonOwning<IUiNavigator>(&navigator);
        // Reads the fixture's field on each call, so a test can change the multiplier after
        // Start() and see it in the next Reward().
        c.rewardMultiplier = [this] { return multiplier; };
        // A fixed step equal to one frame of Seconds(), so 60 ticks count as one second for the
        // controller.
        c.deltaTime = [] { return 1.0f / 60.0f; };
        controller = std::make_unique<HudBonusForUpgradeController>(std::move(c));
        controller->Initialize();
    }
    // Runs whole frames at 60 per second, pumping before the tick. Adding a half rounds to the
    // nearest frame, so a product that lands just under a whole number does not lose one: 0.2 s is
    // 12 frames and 1/60 s is one.
    void Seconds(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            pump.Pump(1);
            controller->Tick();
        }
    }
    bool Shown() const { return view->GetParts().root->ActiveSelf(); }

    // Declaration order matters. The pump comes first because tweens and ui are built from its
    // App(), and the controller comes last so that it is destroyed while everything it borrows is
    // still alive.
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::ui::UiSystem ui;
    HudBonusForUpgradeView* view = nullptr;
    UiConfig config;
    GameProfile profile;
    FakeGcUpgrade upgrades;
    testing::FakeProfileManager saves;
    Ads ads;
    Wallet wallet;
    FakeUiNavigator navigator;
    float multiplier = 1.0f;
    std::unique_ptr<HudBonusForUpgradeController> controller;
};

TEST_F(Bonus, TheRewardIsTheTwoCheapestSawPricesTimesTheMultiplier) {
    multiplier = 1.5f;
    Start();
    // Prices come in the order saw count, prongs, rotation speed, and are not sorted; picking the
    // two cheapest is left to Reward(): (200 + 300) * 1.5 = 750.
    EXPECT_EQ(controller->SawPrices(), (std::vector<int>{300, 200, 500}));  // the trunk is no saw upgrade
    EXPECT_EQ(controller->Reward(), 750);
    // With prongs and rotation maxed, the sum falls back to the one remaining price: 300 * 1.5 =
    // 450. Reward() works from the current prices on each call, so no restart is needed here.
    upgrades.maxed = {EUpgrade::ProngsCount, EUpgrade::RotationSpeed};
    EXPECT_EQ(controller->Reward(), 450);  // only one saw price left
    multiplier = 1.0025f;                  // 300.75 -> 301; half to even below
    EXPECT_EQ(controller->Reward(), 301);
    upgrades.nextPrices[EUpgrade::SawCount] = 250;
    multiplier = 1.01f;  // 252.5 -> 252
    EXPECT_EQ(controller->Reward(), 252);
}

// Follows one full cycle: 10 s of waiting, 6 s of offer, then waiting again. The checks stand
// about 0.1 s to either side of each change.
TEST_F(Bonus, ShowsAfterTheDelayWhenTheCheapestSawIsOutOfReachAndHidesAfterTheSecond) {
    Start();
    EXPECT_EQ(controller->State(), State::NoMoney);
    Seconds(9.9);
    EXPECT_FALSE(Shown());
    Seconds(0.2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(view->GetParts().reward->GetText(), "0.5K");
    EXPECT_TRUE(view->IsPulsing());
    Seconds(3.0);
    // About 3.1 s of the 6 s have passed, close to half, and the fill is scaled by the 0.7 offset:
    // 0.7 * 0.5 = 0.35. The tolerance absorbs the extra 0.1 s.
    EXPECT_NEAR(view->GetParts().timer->FillAmount(), 0.7f * 0.5f, 0.02f);
    Seconds(3.1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(controller->State(), State::NoMoney);
    // The offer ended about 0.2 s ago, so the new wait has already run down to roughly 9.8.
    EXPECT_NEAR(controller->Timer(), 10.0f, 0.25f);  // waiting again
}

// With no saw upgrade left that has a soft price there is nothing to save for. The controller then
// counts the player as able to afford it, which keeps the offer away however long the wait.
TEST_F(Bonus, NeverOfferedWhenEverySawUpgradeIsMaxedOrHardPriced) {
    upgrades.maxed = {EUpgrade::SawCount, EUpgrade::ProngsCount};
    upgrades.hardPriced = {EUpgrade::RotationSpeed};
    Start();
    EXPECT_TRUE(controller->CanAfford());
    Seconds(30.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(controller->State(), State::HasMoney);
}

TEST_F(Bonus, NotOfferedWhileTheWalletCoversTheCheapestSaw) {
    // Exactly the cheapest price: equal money already counts as enough.
    profile.SoftCurrency.SetValue(200);
    Start();
    Seconds(30.0);
    EXPECT_FALSE(Shown());
}

TEST_F(Bonus, WaitsForARewardedAdThenShowsAtOnce) {
    ads.available = false;
    Start();
    Seconds(20.0);
    EXPECT_FALSE(Shown());
    ads.available = true;
    // The 10 s delay ran out long ago and is not started again, so a single frame with an ad
    // available is enough.
    Seconds(1.0 / 60.0);
    EXPECT_TRUE(Shown());
}

TEST_F(Bonus, EarningWhileShownDoesNotWithdrawTheOffer) {
    Start();
    Seconds(10.1);
    ASSERT_TRUE(Shown());
    // 1000 coins would cover the cheapest saw at 200, but money is not weighed again in a way that
    // ends an offer already on screen.
    profile.SoftCurrency.SetValue(1000);
    EXPECT_EQ(controller->State(), State::Offer);
    EXPECT_TRUE(Shown());
}

TEST_F(Bonus, APressHidesItAndTheCompletedAdPaysTheRewardInThirteenCoins) {
    Start();
    Seconds(10.1);
    view->GetParts().button->Click();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(ads.shown, std::vector<EAdsPlacement>{EAdsPlacement::BonusForUpgrade});
    // The fake wallet pays synchronously, so the coins, the new balance and the single save are
    // all in place when Execute returns.
    ads.completed.Execute(engine::rx::Unit{});
    EXPECT_EQ(wallet.coins, 13);
    EXPECT_EQ(profile.SoftCurrency.Value(), 100 + 500);
    EXPECT_EQ(saves.saves, std::vector<bool>{false});
}

// Opening a screen pauses the offer and hides its view. Closing the screen resumes the countdown
// but not the view, so the rest of the 6 s passes unseen.
TEST_F(Bonus, AScreenHidesItForGoodAndTheHideCountdownGoesOn) {
    Start();
    Seconds(10.1);
    Seconds(2.0);
    navigator.Open(EScreen::Upgrade);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(controller->State(), State::Paused);
    Seconds(1.0);  // paused: no countdown
    navigator.Open(EScreen::None);
    EXPECT_FALSE(Shown());  // not shown again
    EXPECT_EQ(controller->State(), State::Offer);
    // About 2.1 s were used before the pause and none during it, leaving 3.9 s. Running 4.1 s
    // therefore ends the offer and starts a fresh wait.
    Seconds(4.1);
    EXPECT_EQ(controller->State(), State::NoMoney);
    EXPECT_NEAR(controller->Timer(), 10.0f, 0.25f);
}

// A wallet change during the pause drops the offer, but its remaining time becomes the next wait
// in place of the full 10 s.
TEST_F(Bonus, AWalletChangeWhilePausedEndsTheOfferAndCarriesTheTimer) {
    Start();
    Seconds(10.0);
    ASSERT_TRUE(Shown());
    Seconds(2.0);  // four seconds of the offer left
    navigator.Open(EScreen::Upgrade);
    profile.SoftCurrency.SetValue(120);  // still short of the cheapest saw
    EXPECT_EQ(controller->State(), State::NoMoney);
    EXPECT_NEAR(controller->Timer(), 4.0f, 0.05f);
    navigator.Open(EScreen::None);
    // 3.8 s is just short of the 4 s carried over, and the next 0.2 s completes it.
    Seconds(3.8);
    EXPECT_FALSE(Shown());
    Seconds(0.2);
    EXPECT_TRUE(Shown());
}

// Fixture for the interstitial countdown. Tests push values into ads.seconds and read the result
// from the controller and the built view, so no ticking is needed.
class AdsCountdown : public ::testing::Test {
protected:
    AdsCountdown() : ui(pump.App(), nullptr, nullptr, nullptr) {
        ui.SetHeadlessScreenSize({540, 960});
        view = HudAdsTimerView::Build(pump.TestScene());
        // The window length goes to the controller through the config and to the view directly.
        // Both have to be the same 5 s for the bar's fraction to match the window.
        config.SecondsToShowAdsTimer = 5.0f;
        view->SetSecondsToShow(5.0f);
        profile.Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
        controller = std::make_unique<HudAdsTimerController>(
            NonOwning<IHudAdsTimerView>(view), NonOwning<IAdsManager>(&ads), NonOwning(&config), NonOwning(&profile));
        controller->Initialize();
        pump.Pump(1);
    }
    // Finds the object behind the visual timer. The list holds timer interfaces, so a dynamic_cast
    // crosses over to the component side. Throwing when there is none fails the test with a
    // message.
    engine::GameObject& Visual() const {
        for (const auto& t : view->Timers())
            if (t.Type == EAdsTimer::Visual) return dynamic_cast<engine::Component*>(t.Timer)->GetGameObject();
        throw std::runtime_error("no visual timer");
    }

    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::ui::UiSystem ui;
    HudAdsTimerView* view = nullptr;
    AdsConfig config;
    GameProfile profile;
    Ads ads;
    std::unique_ptr<HudAdsTimerController> controller;
};

TEST_F(AdsCountdown, ShowsOnlyStrictlyInsideTheWindowWithTheVisualLook) {
    // Both ends are excluded: at exactly 5 s and exactly 0 s the countdown is hidden, just as it
    // is far outside at 60 and below zero.
    for (float s : {60.0f, 5.0f, 0.0f, -1.0f}) {
        ads.seconds.SetValue(s);
        EXPECT_FALSE(controller->IsActive()) << s;
        EXPECT_FALSE(Visual().ActiveSelf()) << s;
    }
    ads.seconds.SetValue(2.5f);
    EXPECT_TRUE(Visual().ActiveSelf());
    auto* bar = Visual().GetComponentInChildren<engine::ui::Slider>(true);
    ASSERT_NE(bar, nullptr);
    // 2.5 s left of a 5 s window is half a bar.
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    pump.Pump(1);
    auto* arrow = Visual().GetComponentInChildren<TimerArrow>(true);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsTurning());
    ads.seconds.SetValue(4.99f);
    EXPECT_TRUE(controller->IsActive());
}

TEST_F(AdsCountdown, NeverShowsWithNoAds) {
    profile.Offer->NoAdsProduct->SetValue(true);
    for (float s : {4.0f, 2.0f, 0.5f}) {
        ads.seconds.SetValue(s);
        EXPECT_FALSE(Visual().ActiveSelf()) << s;
    }
    profile.Offer->NoAdsProduct->SetValue(false);
    // No new seconds value is sent here. The last one, 0.5, is still inside the window, so the
    // change of the flag alone has to bring the countdown back.
    EXPECT_TRUE(Visual().ActiveSelf());
}

TEST(AdsTimerDigitView, ShowsWholeSecondsRoundedUp) {
    engine::testing::FramePump pump;
    engine::ui::UiSystem ui(pump.App(), nullptr, nullptr, nullptr);
    HudAdsTimerView* view = HudAdsTimerView::Build(pump.TestScene());
    for (const auto& t : view->Timers()) {
        if (t.Type != EAdsTimer::Digit) continue;
        // 2.1 has to read as 3, since a started second is counted in full; cutting it would show
        // 2.
        t.Timer->SetValue(2.1f);
        auto* text =
            dynamic_cast<engine::Component*>(t.Timer)->GetGameObject().GetComponentInChildren<engine::ui::Text>(true);
        // The digits are the second text of the pill, after its label.
        std::vector<engine::ui::Text*> texts =
            dynamic_cast<engine::Component*>(t.Timer)->GetGameObject().GetComponentsInChildren<engine::ui::Text>(true);
        // Must be an ASSERT, because the next check indexes the second text.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1]->GetText(), "3");
        (void)text;
    }
}

}  // namespace
}  // namespace game
