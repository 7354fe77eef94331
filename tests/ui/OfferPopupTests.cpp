// The booster and trolley popups with their screens and the real navigator: which group shows,
// the dimmed buy price, short buys, rewarded ads, the ByEvents interstitial, the remote set-up.

#include "ui/screens/UiBoostController.h"
#include "ui/screens/UiBoostScreen.h"
#include "ui/screens/UiTrolleyContorller.h"

#include "core/profile/GameProfile.h"
#include "farm/buildings/Buildings.h"
#include "hero/boosts/IBoosterFacade.h"
#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "services/EFirstInter.h"
#include "services/RemoteConfig.h"
#include "ui/navigator/UiNavigator.h"
#include "ui/widgets/NetButtonBase.h"
#include "world/hub/ITrolleyBuilding.h"

#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeAdsManager.h"
#include "tests/support/fakes/FakeBoostsManager.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace game {
namespace {

using namespace testing;

// Runs the two offer controllers against their real screens and navigator, with fakes for the
// wallet, ads, boosts, remote settings and island. A test prepares the profile, makes one
// controller, and then plays the hero by executing a command of the fake booster or station. The
// result is read from the navigator's current screen, the visible groups and what the fakes
// recorded. Controllers are made late on purpose, so that levels, prices and products are in place
// before they look at them.
template <typename T>
std::shared_ptr<T> Borrow(T& object) {
    // The deleter does nothing, so the fixture keeps ownership and must outlive the copies. There
    // is still a control block, so a weak_ptr taken from it can be locked while a copy exists.
    return std::shared_ptr<T>(&object, [](T*) {});
}

// A booster whose events are fired by the test. Take counts calls and raises nothing, so a test
// that needs the take event would have to execute that command itself.
class Booster final : public IBoosterFacade {
public:
    // Matches the single entry the fixture puts into the configuration, which is where the popup's
    // name comes from.
    EBoost Type() const override { return EBoost::MaxDamage; }
    bool IsActive() const override { return true; }
    engine::rx::Observable<IBoosterFacade*> OnInteract() const override { return interact; }
    engine::rx::Observable<engine::rx::Unit> OnBlur() const override { return blur; }
    engine::rx::Observable<EBoost> OnTake() const override { return take; }
    void ShowBooster(const glm::vec3&, EBoost) override {}
    void Hide() override {}
    void Take() override { ++takes; }
    int takes = 0;
    engine::rx::ReactiveCommand<IBoosterFacade*> interact;
    engine::rx::ReactiveCommand<engine::rx::Unit> blur;
    engine::rx::ReactiveCommand<EBoost> take;
};

// A trolley station whose events are fired by the test and whose purchases are recorded. Its seven
// methods for zones, rewards and state give fixed answers or do nothing.
class Station final : public ITrolleyBuilding {
public:
    // This command also serves OnBought, so a subscriber to either stream hears every Execute.
    // True stands for the hero walking in and false for walking out.
    engine::rx::Observable<bool> OnHeroInteract() const override { return interact; }
    // Three notifications share one command, so executing it would announce all of them together.
    engine::rx::Observable<engine::rx::Unit> OnUploadEnd() const override { return unit; }
    engine::rx::Observable<engine::rx::Unit> OnTrolleyLoaded() const override { return unit; }
    engine::rx::Observable<engine::rx::Unit> OnTrolleyReset() const override { return unit; }
    engine::rx::Observable<bool> OnBought() const override { return interact; }
    void SetActive(bool) override {}
    void SetRewardMultiplier(float) override {}
    void ResetRewardMultiplier() override {}
    // Keeps the flag of each purchase in order, so a test can tell both how many there were and
    // whether they were free.
    void BoughtHandler(bool isFree) override { bought.push_back(isFree); }
    bool IsPointInsideZone(glm::vec2) const override { return false; }
    bool IsPointInsideZone(glm::vec2, float) const override { return false; }
    bool IsInitialized() const override { return true; }
    engine::rx::ReactiveCommand<bool> interact;
    engine::rx::ReactiveCommand<engine::rx::Unit> unit;
    std::vector<bool> bought;
};

// Both popups built in a scene, with the navigator that shows them.
class OfferPopups : public ::testing::Test {
protected:
    void SetUp() override {
        boostScreen = &UiBoostScreen::Build(pump.TestScene());
        trolleyScreen = &UiTrolleyScreen::Build(pump.TestScene());
        buildings = std::make_shared<Buildings>(std::make_shared<FakeGcLevel>());
        navigator = std::make_shared<UiNavigator>(
            std::vector<std::shared_ptr<IUiScreen>>{Borrow<IUiScreen>(*boostScreen), Borrow<IUiScreen>(*trolleyScreen)},
            buildings, wallet);
        // The screens exist before the navigator that lists them, so they receive it here, ahead
        // of its Initialize.
        boostScreen->Construct(navigator);
        trolleyScreen->Construct(navigator);
        navigator->Initialize();
        // The spawner holds a plain pointer to the fixture's booster, set before any controller
        // asks for it.
        spawner->booster = &booster;
        config.BoosterBuyPrice = 15;
        config.Boosters = {{EBoost::MaxDamage, "Max Power", "Boost_MaxDamage", "", "Boost_MaxDamage_Interact"}};
        profile->LevelNumber.SetValue(1);
    }
    void TearDown() override {
        // A test usually makes one of the two controllers, so either can be null. Both go before
        // the navigator they were given.
        if (boost) boost->Dispose();
        if (trolley) trolley->Dispose();
        navigator->Dispose();
    }
    // Call it after the profile and remote values are set. To call it twice in one test, dispose
    // the first controller beforehand, as the pointer is simply replaced.
    void MakeBoost(bool withSystem = true) {
        // The braces fill the leading members by position, so the order here must match the
        // declaration of Deps; the rest are set by name.
        UiBoostController::Deps d{spawner, boosts, config, remote->config, profiles, wallet, navigator};
        d.featureFlags.WithBoosterSystem = withSystem;
        d.remoteManager = remote;
        d.screen = Borrow<IUiBoostScreen>(*boostScreen);
        d.ads = ads;
        boost = std::make_unique<UiBoostController>(std::move(d));
        boost->Initialize();
        pump.Pump();
    }
    void MakeTrolley(bool withIap = false) {
        // The island must already have its station when the loading event below makes the
        // controller look for it.
        island->trolley = &station;
        UiTrolleyContorller::Deps d{level, island, trolleyConfig, profiles, wallet, navigator};
        d.featureFlags.WithIAP = withIap;
        d.screen = Borrow<IUiTrolleyScreen>(*trolleyScreen);
        d.ads = ads;
        trolley = std::make_unique<UiTrolleyContorller>(std::move(d));
        trolley->Initialize();
        // Fired after Initialize, because a command reaches those already subscribed; executed
        // earlier, the controller would miss the island's arrival.
        level->loadingComplete.Execute();
        pump.Pump();
    }
    void Receive(EBoostMode mode) {
        // The mode is written before the state changes, since subscribers react during SetValue
        // and read the mode then.
        remote->config->BoosteSystemMode = mode;
        remote->ready.SetValue(ERemoteConfigState::Received);
    }
    // A null group counts as hidden.
    static bool Shown(engine::GameObject* o) { return o && o->ActiveSelf(); }

    engine::testing::FramePump pump;
    std::shared_ptr<FakeProfileManager> profiles = std::make_shared<FakeProfileManager>();
    // Shares the profile inside the fake manager, so changes made through it are what the
    // controllers see. It must stay declared after the manager.
    std::shared_ptr<GameProfile> profile = profiles->profile;
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<FakeAdsManager> ads = std::make_shared<FakeAdsManager>();
    std::shared_ptr<FakeRemoteConfigManager> remote = std::make_shared<FakeRemoteConfigManager>();
    std::shared_ptr<Buildings> buildings;
    std::shared_ptr<UiNavigator> navigator;
    UiBoostScreen* boostScreen = nullptr;
    UiTrolleyScreen* trolleyScreen = nullptr;
    Booster booster;
    std::shared_ptr<FakeBoosterSpawner> spawner = std::make_shared<FakeBoosterSpawner>();
    std::shared_ptr<FakeBoostsManager> boosts = std::make_shared<FakeBoostsManager>();
    BoostsConfig config;
    std::unique_ptr<UiBoostController> boost;
    Station station;
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<FakeIslandProxy> island = std::make_shared<FakeIslandProxy>();
    // A gem price of 25, asked from level 4 on; the tests of levels 3 and 4 sit on either side of
    // that limit.
    TrolleyConfig trolleyConfig{.Price = 25, .PaidLevelFrom = 4};
    std::unique_ptr<UiTrolleyContorller> trolley;
};

// --- Booster popup

struct BoostFreeCase {
    // A level and whether the popup should offer the boost for free on it.
    int level;
    bool free;
};

class BoostFreeTable : public OfferPopups, public ::testing::WithParamInterface<BoostFreeCase> {};

TEST_P(BoostFreeTable, FromSecondLevelShowsTheFreeTakeOnLevelTwoOnly) {
    profile->LevelNumber.SetValue(GetParam().level);
    MakeBoost();
    Receive(EBoostMode::FromSecondLevel);
    booster.interact.Execute(&booster);
    pump.Pump();
    ASSERT_EQ(navigator->Screen().Value(), EScreen::Boost);
    ASSERT_TRUE(boostScreen->GetGameObject().ActiveSelf());
    EXPECT_EQ(Shown(boostScreen->Parts().freeGroup), GetParam().free);
    // The two groups are alternatives, so exactly one has to be visible; checking both catches a
    // popup that shows neither or both.
    EXPECT_EQ(Shown(boostScreen->Parts().paidGroup), !GetParam().free);
    EXPECT_EQ(boostScreen->Parts().name->GetText(), "Max Power");
    EXPECT_EQ(boostScreen->Parts().priceText->GetText(), "15");
}

// Levels 1 and 3 surround the free level. The popup opens on them too, but with the paid group.
INSTANTIATE_TEST_SUITE_P(Levels, BoostFreeTable,
                         ::testing::Values(BoostFreeCase{1, false}, BoostFreeCase{2, true}, BoostFreeCase{3, false}),
                         [](const auto& info) { return engine::testing::CaseName("level", info.param.level); });

TEST_F(OfferPopups, UntilTheRemoteModeAllowsPickupsOrWithoutTheSystemTouchingOpensNothing) {
    MakeBoost();
    booster.interact.Execute(&booster);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);  // still Disabled, the default
    // A time-out ends the waiting without changing the mode, which is still Disabled, so the
    // controller must stay without its set-up.
    remote->ready.SetValue(ERemoteConfigState::TimeOut);
    booster.interact.Execute(&booster);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    EXPECT_FALSE(boost->IsSetUp());
    // Stops the first controller from listening to the booster, so that the second half tests the
    // new one alone.
    boost->Dispose();

    MakeBoost(false);
    // None is a mode in which pickups work, as other tests here show; it does not mean switched
    // off. The system flag passed above is what is off this time.
    remote->config->BoosteSystemMode = EBoostMode::None;
    booster.interact.Execute(&booster);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    EXPECT_FALSE(boost->IsSetUp());
}

TEST_F(OfferPopups, AShortBuyChangesNothingAndKeepsThePopup) {
    profile->LevelNumber.SetValue(3);
    // The profile's balance and the fake wallet's are separate values, so both are set. At 10 gems
    // against a price of 15 the buy is 5 short.
    profile->HardCurrency.SetValue(10);
    wallet->hard = 10;
    MakeBoost();
    Receive(EBoostMode::None);
    booster.interact.Execute(&booster);
    pump.Pump();
    EXPECT_FALSE(boostScreen->Parts().buyButton->Interactable());
    EXPECT_EQ(boostScreen->Parts().priceText->Color(), boostScreen->Parts().disabledPriceColour);
    // Called directly, past the disabled button, to show that the controller refuses by itself and
    // does not rely on the button.
    EXPECT_FALSE(boost->TakeForGems());
    EXPECT_EQ(wallet->hard, 10);
    EXPECT_EQ(booster.takes, 0);
    EXPECT_TRUE(boosts->applied.empty());
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Boost);
    EXPECT_TRUE(boost->IsOpen());
}

TEST_F(OfferPopups, AWatchedAdTakesTheBoostWithItsEffectsAndCloses) {
    profile->LevelNumber.SetValue(3);
    MakeBoost();
    Receive(EBoostMode::None);
    booster.interact.Execute(&booster);
    pump.Pump();
    // The button is told both that an ad is ready and that there is a connection before it is
    // clicked, so that the click is accepted.
    boostScreen->Parts().adButton->SetAdAvailability(true);
    boostScreen->Parts().adButton->SetConnectedState(true);
    boostScreen->Parts().adButton->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    // The click has merely shown the ad. The boost is taken when the fake reports the ad as
    // watched, on the next line.
    EXPECT_EQ(ads->shown, std::vector<EAdsPlacement>{EAdsPlacement::Boost});
    ads->Complete(EAdsPlacement::Boost);
    EXPECT_EQ(booster.takes, 1);
    EXPECT_EQ(boosts->applied, (std::vector<std::pair<EBoost, bool>>{{EBoost::MaxDamage, false}}));
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    // Closing also forgets which boost was on offer.
    EXPECT_EQ(boost->Type(), EBoost::None);
}

// One way of closing the popup and the number of interstitials it should ask for.
struct InterCase {
    EFirstInter rule;
    bool noAds;
    bool byBlur;  // else by the free take
    int asks;
};

class BoostPopupClose : public OfferPopups, public ::testing::WithParamInterface<InterCase> {};

TEST_P(BoostPopupClose, EveryCloseAsksForAnInterstitialByEventsUnlessNoAdsIsOwned) {
    remote->config->FirstInterType = GetParam().rule;
    // The property object itself is replaced, which has to happen before the controller is made,
    // so that it reads or subscribes to this one.
    profile->Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(GetParam().noAds);
    MakeBoost();
    Receive(EBoostMode::None);
    booster.interact.Execute(&booster);
    pump.Pump();
    // A blur is the hero walking away from the booster; a free take closes the popup from inside.
    if (GetParam().byBlur)
        booster.blur.Execute();
    else
        EXPECT_TRUE(boost->TakeFree());
    pump.Pump();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    EXPECT_FALSE(boostScreen->GetGameObject().ActiveSelf());
    EXPECT_EQ(ads->interstitials, GetParam().asks);
}

// The last two rows repeat the first with one thing changed, owning the no-ads product or having
// no events rule, and either one brings the count from 2 to 0.
INSTANTIATE_TEST_SUITE_P(Rules, BoostPopupClose,
                         // The screen's own close comes back as a cancel: a blur asks twice, a take once.
                         ::testing::Values(InterCase{EFirstInter::ByEvents, false, true, 2},
                                           InterCase{EFirstInter::ByEvents, false, false, 1},
                                           InterCase{EFirstInter::ByEvents, true, true, 0},
                                           InterCase{EFirstInter::None, false, true, 0}),
                         [](const auto& info) {
                             return engine::testing::CaseName(engine::EnumName(info.param.rule),
                                                              info.param.noAds ? "noAds" : "withAds",
                                                              info.param.byBlur ? "blur" : "take");
                         });

// --- Trolley popup

struct TrolleyFreeCase {
    // The trolley should be free when the level is below 4, or when purchases are enabled and the
    // product is owned.
    int level;
    bool withIap;
    bool product;
    bool free;
};

class TrolleyFreeTable : public OfferPopups, public ::testing::WithParamInterface<TrolleyFreeCase> {};

TEST_P(TrolleyFreeTable, FreeBelowThePaidLevelOrWithTheFreeTrolleyProduct) {
    profile->LevelNumber.SetValue(GetParam().level);
    // As with the no-ads product, the property is swapped before the controller exists.
    profile->Offer->FreeTrolleyProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(GetParam().product);
    MakeTrolley(GetParam().withIap);
    station.interact.Execute(true);
    pump.Pump();
    ASSERT_EQ(navigator->Screen().Value(), EScreen::Trolley);
    EXPECT_EQ(Shown(trolleyScreen->Parts().freeGroup), GetParam().free);
    EXPECT_EQ(Shown(trolleyScreen->Parts().paidGroup), !GetParam().free);
    EXPECT_EQ(trolleyScreen->Parts().priceText->GetText(), "25");
}

// Level 3 is free with nothing owned and level 4 is the first paid one. At level 7 the flag and
// the product together make it free, and either of them alone does not.
INSTANTIATE_TEST_SUITE_P(Cases, TrolleyFreeTable,
                         ::testing::Values(TrolleyFreeCase{3, false, false, true},
                                           TrolleyFreeCase{4, false, false, false},
                                           TrolleyFreeCase{7, true, true, true}, TrolleyFreeCase{7, false, true, false},
                                           TrolleyFreeCase{7, true, false, false}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return engine::testing::CaseName("level", c.level, c.withIap ? "iap" : "noIap",
                                                              c.product ? "product" : "noProduct");
                         });

TEST_F(OfferPopups, TheTrolleyAdButtonFollowsTheLoadedAdWhileOpenAndTheAdTakesIt) {
    // Level 5 is past the free levels, so the paid group with its ad button is the one in use.
    profile->LevelNumber.SetValue(5);
    MakeTrolley();
    station.interact.Execute(true);
    pump.Pump();
    AdsButton* button = trolleyScreen->Parts().adButton;
    EXPECT_FALSE(button->IsActiveState());
    // The placement is made available before the loaded state changes, because that change is the
    // signal on which the button's state is worked out again.
    ads->available.insert(EAdsPlacement::Trolley);
    ads->loaded.SetValue(true);
    EXPECT_TRUE(button->IsActiveState());
    ads->Complete(EAdsPlacement::Trolley);
    // One purchase, recorded as not free: a take paid for with an ad is passed on with false.
    EXPECT_EQ(station.bought, std::vector<bool>{false});
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    // Closed: the loading state no longer reaches the button.
    ads->available.clear();
    // A real change from true to false, so a controller still listening would switch the button
    // off. It stays active because the popup is closed.
    ads->loaded.SetValue(false);
    EXPECT_TRUE(button->IsActiveState());
    // Taken on this island: not offered again; after the next island load, offered again.
    station.interact.Execute(false);
    // The hero has left and comes back, which would open the popup if the trolley had not been
    // taken already.
    station.interact.Execute(true);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    // Stands for the next island being loaded, which clears the memory of the earlier take.
    level->loadingComplete.Execute();
    pump.Pump(30);
    station.interact.Execute(true);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Trolley);
}

TEST_F(OfferPopups, AShortTrolleyBuyChangesNothingAndKeepsThePopup) {
    profile->LevelNumber.SetValue(5);
    // One gem short of the price of 25, the closest balance that must still be refused.
    profile->HardCurrency.SetValue(24);
    wallet->hard = 24;
    MakeTrolley();
    station.interact.Execute(true);
    pump.Pump();
    EXPECT_FALSE(trolleyScreen->Parts().buyButton->Interactable());
    // Goes past the disabled button, so it is the controller's own check that refuses; no purchase
    // reaches the station and the popup stays open.
    EXPECT_FALSE(trolley->TakeForGems());
    EXPECT_TRUE(station.bought.empty());
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Trolley);
    // Walking out closes it.
    station.interact.Execute(false);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
}

}  // namespace
}  // namespace game
