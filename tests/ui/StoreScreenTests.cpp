// The store screen and the popup pack offer over the real views, the real catalogue facade and a
// store the test answers: prices before and after readiness, the grids, owned products, busy
// buttons and their ends, the reopen guard, the no-ads offer after an ad; the popup's levels,
// its wait for the store, its delay, its prices and its closing on delivery.

#include "ui/store/UiOfferScreen.h"
#include "ui/store/UiOfferShopController.h"
#include "ui/store/UiPopupOfferController.h"
#include "ui/store/UiPopupOfferScreen.h"

#include "core/config/IapConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rx/RxFrameDriver.h"
#include "engine/text/text_format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/IapDeliver.h"
#include "services/IapFacade.h"
#include "services/RemoteConfig.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeAdsManager.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeIapStore.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"
#include "tests/support/fakes/FakeUiNavigator.h"
#include "ui/hud/IHudView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using namespace game::testing;

// Wraps an object that someone else owns: with an empty owner the pointer never deletes it. The
// fixtures lend their screens to the controllers this way, so a screen has to outlive its
// controller.
template <typename T>
std::shared_ptr<T> Borrow(T& object) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

// Keeps the last state the controller gave each button. The store button is optional, so "never
// told" differs from "told to hide". Both observables return the same command, so executing open
// also signals anyone subscribed to the settings click.
class FakeHud final : public IHudView {
public:
    void SetActive(bool) override {}
    void SetOfferShopButtonActive(bool state) override { storeButton = state; }
    void SetNoAdOfferButtonActive(bool state) override { noAdOffer = state; }
    void SetUiVisibility(bool) override {}
    engine::rx::Observable<engine::rx::Unit> OnOfferShopOpen() const override { return open; }
    engine::rx::Observable<engine::rx::Unit> OnSettingsClick() const override { return open; }

    std::optional<bool> storeButton;
    bool noAdOffer = false;
    engine::rx::ReactiveCommand<engine::rx::Unit> open;
};

// A missing object counts as hidden, so a check for hidden also passes when the part is absent.
bool Shown(const engine::GameObject* o) {
    return o && o->ActiveSelf();
}
// A missing text gives a marker that matches no expected string, so the comparison fails with a
// readable message instead of a crash.
std::string TextOf(const engine::ui::Text* t) {
    return t ? t->GetText() : "<none>";
}

// The catalogue, the profile and a store the test answers.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Silences the console only; the log member still captures messages for tests that look
        // for an error. TearDown turns the console back on for the tests that follow.
        engine::Log::SetConsole(false);
        // Each pumped frame is a tenth of a second, so frame counts in the tests read as time:
        // Pump(16) is 1.6 seconds.
        pump.Clock().SetStep(0.1);
        config->Products = {
            {EIapProduct::HCcy_20, {"hc20", 0.99f}},
            {EIapProduct::SCcy_1000, {"sc1000", 1.99f}},
            {EIapProduct::ShopCyberOffer, {"shop", 7.99f}},
            {EIapProduct::PopupCyberOffer, {"popup", 7.99f}},
            {EIapProduct::PopupDiscountCyberOffer, {"disc", 4.99f}},
            {EIapProduct::BoostWideSaw, {"wide", 2.99f}},
            {EIapProduct::BoostInfiniteCapacity, {"trunk", 2.99f}},
            {EIapProduct::BoostMagnet, {"magnet", 2.99f}},
            {EIapProduct::NoAds, {"noads", 3.99f}},
        };
        // The last field chooses the grid: false puts a pack among the hard currency, true among
        // the soft.
        offers->Offers = {{EIapProduct::HCcy_20, 20, "", false}, {EIapProduct::SCcy_1000, 1000, "", true}};
        offers->CyberPackOfferProducts = {EIapProduct::ShopCyberOffer, EIapProduct::PopupCyberOffer,
                                          EIapProduct::PopupDiscountCyberOffer};
        // BoostMagnet is left out on purpose, since one test needs a boost product that has no
        // boost.
        offers->OfferBoostProduct = {{EIapProduct::BoostWideSaw, EBoost::BladeSize},
                                     {EIapProduct::BoostInfiniteCapacity, EBoost::EndlessTrunk}};
        // The store's answers differ from the configuration in every respect, so a test can tell
        // where a value came from. For 1.99 the label is "EUR 199" instead of "1.99$", the numeric
        // price is 1.1 times higher and the payout is 7. Rounding keeps float error out of the
        // label.
        for (const auto& [product, data] : config->Products)
            store->Add(data.Bundle, "EUR " + std::to_string(std::lround(data.Price * 100)), data.Price * 1.1, 7);
        // The ownership flags are created here as not owned, before any controller exists; tests
        // set them through these same pointers.
        profile->Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
        profile->Offer->FreeTrolleyProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
        profile->Offer->CyberOfferProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
        // Tests begin with a store that is not ready and move it to Success or Failed themselves.
        store->state.SetValue(EStoreState::Loading);
    }
    void TearDown() override { engine::Log::SetConsole(true); }
    // Lends the scheduler of the rx driver without owning it, so delays in the controllers advance
    // with the pumped frames.
    std::shared_ptr<engine::rx::FrameScheduler> Scheduler() {
        return std::shared_ptr<engine::rx::FrameScheduler>(std::shared_ptr<void>(), &rx.Scheduler());
    }

    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    engine::LogCapture log;
    std::shared_ptr<IapConfig> config = std::make_shared<IapConfig>();
    std::shared_ptr<OffersConfig> offers = std::make_shared<OffersConfig>();
    std::shared_ptr<FakeProfileManager> profiles = std::make_shared<FakeProfileManager>();
    std::shared_ptr<GameProfile> profile = profiles->profile;
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<FakeIapStore> store = std::make_shared<FakeIapStore>();
    // Uses the real delivery, so a successful answer from the store reaches the wallet and the
    // profile as it would in the game. It is built from the members above, which therefore have to
    // be declared first.
    std::shared_ptr<IapFacade> iap = std::make_shared<IapFacade>(
        IapFacade::Parts{config, store, std::make_shared<IapDeliver>(config, offers, wallet, profiles), nullptr});
    std::shared_ptr<FakeUiNavigator> navigator = std::make_shared<FakeUiNavigator>();
};

// --- The store screen

class Store : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        screen = UiOfferScreen::Build(pump.TestScene());
        ASSERT_NE(screen, nullptr);
        screen->GetGameObject().SetActive(true);  // presses reach a shown screen only
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after an ASSERT fails in SetUp, and some tests could stop
        // before Make, so the controller may be null here.
        if (controller) controller->Dispose();
        StoreFixture::TearDown();
    }
    // Called by each test after its own setup. The offers are copied into the controller, so
    // changes to them must come before this call, while the profile, the store and the product
    // configuration are shared and can change later.
    UiOfferShopController& Make(bool withIap = true) {
        UiOfferShopController::Deps d;
        d.hud = hud;
        d.view = Borrow<IUiOfferScreen>(*screen);
        d.profile = profile;
        d.featureFlags.WithIAP = withIap;
        d.featureFlags.NoAdsOffer = true;
        d.offers = *offers;
        d.ads = ads;
        d.remoteManager = remote;
        d.iap = iap;
        d.iapConfig = config;
        d.navigator = navigator;
        d.scheduler = Scheduler();
        d.logStoreShow = [this](const std::string& trigger) { shows.push_back(trigger); };
        controller = std::make_unique<UiOfferShopController>(std::move(d));
        controller->Initialize();
        return *controller;
    }
    // Reads the slot anew on each call. An index past the last slot throws, and a slot may hold
    // null, which is why tests check the pointer first.
    const UiCcyOfferView* Soft(int i) { return screen->SoftGrid().Slots().at(i); }
    const UiCcyOfferView* Hard(int i) { return screen->HardGrid().Slots().at(i); }
    const UiOfferBaseButtonView& Boost(int i) { return *screen->GetParts().boosts.at(i); }
    const UiNoAdsView& NoAds() { return *screen->GetParts().noAds; }
    // A failed ASSERT here leaves only this helper, not the calling test, but it prevents a click
    // on a null button.
    void Press(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Click();
    }

    UiOfferScreen* screen = nullptr;
    std::shared_ptr<FakeHud> hud = std::make_shared<FakeHud>();
    std::shared_ptr<FakeAdsManager> ads = std::make_shared<FakeAdsManager>();
    std::shared_ptr<FakeRemoteConfigManager> remote = std::make_shared<FakeRemoteConfigManager>();
    std::unique_ptr<UiOfferShopController> controller;
    std::vector<std::string> shows;
};

TEST_F(Store, BeforeTheStoreIsReadyItShowsTheConfiguredPricesAndRewardsThenTheStoresOwn) {
    Make();
    EXPECT_EQ(hud->storeButton, true);
    ASSERT_NE(Soft(0), nullptr);
    EXPECT_EQ(TextOf(Soft(0)->GetParts().priceText), "1.99$");
    EXPECT_EQ(TextOf(Soft(0)->GetParts().rewardText), "+1000");
    EXPECT_TRUE(Shown(Soft(0)->GetParts().softMark));
    EXPECT_FALSE(Shown(Soft(0)->GetParts().hardMark));
    EXPECT_EQ(TextOf(Hard(0)->GetParts().rewardText), "+20");
    EXPECT_EQ(TextOf(Boost(0).GetParts().priceText), "2.99$");
    EXPECT_EQ(TextOf(NoAds().GetParts().priceText), "3.99$");
    EXPECT_EQ(TextOf(screen->GetParts().pack.priceText), "7.99$");

    // The running controller must replace its texts when the state changes. The slot is then read
    // and checked again, in case the grid was refilled.
    store->state.SetValue(EStoreState::Success);
    ASSERT_NE(Soft(0), nullptr);
    EXPECT_EQ(TextOf(Soft(0)->GetParts().priceText), "EUR 199");
    // The reward changes along with the price: the configured 1000 gives way to the store's payout
    // of 7.
    EXPECT_EQ(TextOf(Soft(0)->GetParts().rewardText), "+7");
    EXPECT_EQ(TextOf(Boost(0).GetParts().priceText), "EUR 299");
    EXPECT_EQ(TextOf(screen->GetParts().pack.priceText), "EUR 799");
}

TEST_F(Store, TheNewPriceTableGivesTheConfiguredPrice) {
    // The new table holds a different price for the same product, and the switch is made before
    // the controller reads it: 2.5 is shown as "2.50$", not the old "1.99$".
    config->ProductsNew[EIapProduct::SCcy_1000] = {"sc1000.b", 2.5f};
    config->SetPricesAB(true);
    Make();
    EXPECT_EQ(TextOf(Soft(0)->GetParts().priceText), "2.50$");
}

TEST_F(Store, ASeventhPackOfAKindGetsNoItem) {
    offers->Offers.clear();
    // Seven packs for six slots. Amounts run from 1000 to 1006, so the last slot showing +1005
    // proves that the seventh was dropped and did not overwrite the sixth.
    for (int i = 0; i < 7; ++i) offers->Offers.push_back({EIapProduct::SCcy_1000, 1000 + i, "", true});
    Make();
    for (int i = 0; i < 6; ++i) EXPECT_NE(Soft(i), nullptr) << i;
    EXPECT_EQ(screen->AddSoftCurrencyItem({}, 6), nullptr);
    EXPECT_EQ(TextOf(Soft(5)->GetParts().rewardText), "+1005");
}

TEST_F(Store, OwnedNoAdsShowsPurchasedWithoutAPriceAndCannotBePressed) {
    profile->Offer->NoAdsProduct->SetValue(true);
    profile->Offer->Boosts->Add(EBoost::EndlessTrunk);
    Make();
    EXPECT_FALSE(Shown(NoAds().GetParts().priceGroup));
    EXPECT_FALSE(NoAds().GetParts().buyButton->IsInteractable());
    // The boost that is not owned still has its price, so the hidden prices around it come from
    // ownership and not from a general failure to show them.
    EXPECT_TRUE(Shown(Boost(0).GetParts().priceGroup));
    EXPECT_FALSE(Shown(Boost(1).GetParts().priceGroup)) << "the owned endless trunk";
}

TEST_F(Store, TheWalletsFollowTheProfile) {
    // This amount does not fit in 32 bits. It is set before Make and the gems after it, so the
    // test covers both the initial value and a later change.
    profile->SoftCurrency.SetValue(12345678901LL);
    Make();
    profile->HardCurrency.SetValue(42);
    EXPECT_EQ(TextOf(screen->GetParts().softText), "12345678901");
    EXPECT_EQ(TextOf(screen->GetParts().hardText), "42");
}

TEST_F(Store, ACurrencyPackIsBusyFromThePressToTheEndOfItsRequest) {
    store->state.SetValue(EStoreState::Success);
    Make();
    engine::ui::Button* button = Hard(0)->GetParts().buyButton;
    // The fake store keeps the request open until Answer, which lets the test look at the busy
    // state in between.
    Press(button);
    EXPECT_TRUE(Shown(Hard(0)->GetParts().shade));
    EXPECT_FALSE(button->IsInteractable());
    ASSERT_EQ(store->purchases.size(), 1u);
    EXPECT_EQ(store->purchases[0].id, "hc20");
    store->Answer(true);
    EXPECT_FALSE(Shown(Hard(0)->GetParts().shade));
    EXPECT_TRUE(button->IsInteractable());
    // The wallet gets 7 from the store's product, not the 20 in the offer.
    EXPECT_EQ(wallet->hard, 7) << "the store's payout";
}

TEST_F(Store, ARequestRefusedAtOnceEndsAsAFailure) {
    Make();  // the store is still loading: every request is refused
    // The refusal arrives during the click itself, so the shade must already be lifted when Press
    // returns and the product must no longer count as being handled.
    Press(Soft(0)->GetParts().buyButton);
    EXPECT_FALSE(Shown(Soft(0)->GetParts().shade));
    EXPECT_TRUE(Soft(0)->GetParts().buyButton->IsInteractable());
    EXPECT_FALSE(controller->IsHandling(EIapProduct::SCcy_1000));
}

TEST_F(Store, AFailedBoostIsPressableAgainAndABoughtOneStaysPurchased) {
    store->state.SetValue(EStoreState::Success);
    Make();
    Press(Boost(0).GetParts().buyButton);
    EXPECT_TRUE(Shown(Boost(0).GetParts().shade));
    EXPECT_FALSE(Boost(0).GetParts().buyButton->IsInteractable());
    // A cancelled request returns the button to use, and the second press below relies on that.
    store->Answer(false, "cancelled");
    EXPECT_FALSE(Shown(Boost(0).GetParts().shade));
    EXPECT_TRUE(Boost(0).GetParts().buyButton->IsInteractable());

    Press(Boost(0).GetParts().buyButton);
    store->Answer(true);
    EXPECT_FALSE(Shown(Boost(0).GetParts().shade));
    EXPECT_FALSE(Boost(0).GetParts().buyButton->IsInteractable());
    EXPECT_FALSE(Shown(Boost(0).GetParts().priceGroup)) << "the delivered boost shows purchased";
    // Buying any boost here also grants no-ads, so a different item on the screen turns to
    // purchased without being pressed.
    EXPECT_FALSE(Shown(NoAds().GetParts().priceGroup)) << "a boost brings no-ads";
}

TEST_F(Store, ABoostWithoutItsProductsBoostIsAnErrorAndNoRequest) {
    store->state.SetValue(EStoreState::Success);
    Make();
    // Without an entry in OfferBoostProduct the boost resolves to None. The controller must log
    // the error and stop before anything reaches the store.
    Press(Boost(2).GetParts().buyButton);  // BoostMagnet has no entry
    EXPECT_TRUE(store->purchases.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't found boost with type None"));
}

TEST_F(Store, ThePackIsBusyUntilDeliveredAndThenShowsOwned) {
    store->state.SetValue(EStoreState::Success);
    Make();
    hud->open.Execute();
    // The pack shows either its button or its purchased group. Delivery swaps them, while the
    // shade covers only the time of the request.
    EXPECT_TRUE(Shown(&screen->GetParts().pack.button->GetGameObject()));
    EXPECT_FALSE(Shown(screen->GetParts().pack.purchasedGroup));
    Press(screen->GetParts().pack.button);
    EXPECT_TRUE(Shown(screen->GetParts().pack.shade));
    store->Answer(true);
    EXPECT_FALSE(Shown(screen->GetParts().pack.shade));
    EXPECT_FALSE(Shown(&screen->GetParts().pack.button->GetGameObject()));
    EXPECT_TRUE(Shown(screen->GetParts().pack.purchasedGroup));
}

TEST_F(Store, OpeningWithinTheGuardAfterACloseReportsAShowButDoesNotReopen) {
    Make();
    hud->open.Execute();
    EXPECT_EQ(navigator->screen.Value(), EScreen::OfferShop);
    controller->CloseHandler();
    EXPECT_EQ(navigator->screen.Value(), EScreen::None);
    // No frame has passed since the close, so this request falls within the guard: the screen
    // stays closed, yet the show is still reported, making two entries.
    hud->open.Execute();
    EXPECT_EQ(navigator->screen.Value(), EScreen::None);
    EXPECT_EQ(shows, (std::vector<std::string>{"manual", "manual"}));
    // Three frames, 0.3 seconds, are enough for the guard to run out, and the same request then
    // opens the store.
    pump.Pump(3);
    hud->open.Execute();
    EXPECT_EQ(navigator->screen.Value(), EScreen::OfferShop);
}

TEST_F(Store, WithoutInAppPurchasesTheStoreButtonHidesAndNothingElseHappens) {
    Make(false);
    EXPECT_EQ(hud->storeButton, false);
    // With purchases switched off the open signal has no effect: no screen opens and no show is
    // reported.
    hud->open.Execute();
    EXPECT_EQ(navigator->screen.Value(), EScreen::None);
    EXPECT_TRUE(shows.empty());
}

TEST_F(Store, TheNoAdsOfferShowsAfterAnAdWhileTheRemoteOffersItAndNoAdsIsNotOwned) {
    Make();
    // The offer is decided when an ad ends, so each round sets playing to true and then back to
    // false.
    ads->playing.SetValue(true);
    ads->playing.SetValue(false);
    EXPECT_FALSE(hud->noAdOffer) << "the remote value is off";
    // Changed after Make, so the controller has to read the remote value at the end of each ad and
    // not once at the start.
    remote->config->IsNoAdOfferActive = true;
    ads->playing.SetValue(true);
    ads->playing.SetValue(false);
    EXPECT_TRUE(hud->noAdOffer);
    profile->Offer->NoAdsProduct->SetValue(true);
    EXPECT_FALSE(hud->noAdOffer) << "owning no-ads hides it";
    // Another ad after the purchase must not bring the offer back, even though the remote value is
    // still on.
    ads->playing.SetValue(true);
    ads->playing.SetValue(false);
    EXPECT_FALSE(hud->noAdOffer);
}

// --- The popup pack offer

class Popup : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        screen = UiPopupOfferScreen::Build(pump.TestScene());
        ASSERT_NE(screen, nullptr);
        screen->GetGameObject().SetActive(true);
        offers->PopupOpenDelay = 1.5f;
        // The second entry repeats: from level 3 every 4 levels, so 3, 7 and 11. The first applies
        // to level 5 alone. The delay of 1.5 seconds is 15 frames.
        offers->PopupProductByLevel = {{5, EIapProduct::PopupDiscountCyberOffer, false, 0},
                                       {3, EIapProduct::PopupCyberOffer, true, 4}};
    }
    void TearDown() override {
        if (controller) controller->Dispose();
        StoreFixture::TearDown();
    }
    // The offers are copied, so their delay and level list must be set before this, as SetUp does.
    // The subscription records the product of each popup that really opens.
    void Make() {
        UiPopupOfferController::Deps d;
        d.view = Borrow<IUiPopupOfferScreen>(*screen);
        d.profile = profile;
        d.featureFlags.WithIAP = true;
        d.offers = *offers;
        d.iap = iap;
        d.level = level;
        d.iapConfig = config;
        d.navigator = navigator;
        d.scheduler = Scheduler();
        controller = std::make_unique<UiPopupOfferController>(std::move(d));
        controller->Initialize();
        controller->OnOfferShow().Subscribe([this](EIapProduct p) { shown.push_back(p); }).AddTo(subs);
    }
    // The level number has to be in place before the loading signal, because the signal is what
    // makes the controller choose an offer for the current level.
    void Load(int levelNumber) {
        profile->LevelNumber.SetValue(levelNumber);
        level->loadingComplete.Execute();
    }

    UiPopupOfferScreen* screen = nullptr;
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::unique_ptr<UiPopupOfferController> controller;
    std::vector<EIapProduct> shown;
    engine::rx::CompositeDisposable subs;
};

TEST_F(Popup, TheLevelListDecidesWhichPackEachLevelOffers) {
    store->state.SetValue(EStoreState::Success);
    Make();
    // Level 3 opens the plain pack, 5 the discount, and 7 the plain pack again, being 3 + 4.
    // Levels 4 and 9 match neither entry. Sixteen frames let each delay run out before the next
    // load could cancel it.
    for (int n : {3, 4, 5, 7, 9}) {
        Load(n);
        pump.Pump(16);
    }
    EXPECT_EQ(shown, (std::vector<EIapProduct>{EIapProduct::PopupCyberOffer, EIapProduct::PopupDiscountCyberOffer,
                                               EIapProduct::PopupCyberOffer}));
}

TEST_F(Popup, ItOpensAfterTheDelayWithTheStorePriceAndForTheDiscountTwiceItCrossedOut) {
    store->state.SetValue(EStoreState::Success);
    Make();
    Load(5);
    // Fourteen frames make 1.4 seconds, just short of the delay; two more make 1.6 and pass it.
    pump.Pump(14);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(navigator->screen.Value(), EScreen::None);
    pump.Pump(2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(navigator->screen.Value(), EScreen::PopupOffer);
    EXPECT_EQ(TextOf(screen->GetParts().currentPriceText), "EUR 499");
    // The crossed-out price is twice the store's numeric price, 4.99 × 1.1 × 2, about 10.98. The
    // expression repeats the float and double steps used when the product was added, so the
    // formatted digits agree.
    EXPECT_EQ(TextOf(screen->GetParts().fullPriceText), engine::Format("{0}", 4.99f * 1.1 * 2.0));
    EXPECT_TRUE(Shown(screen->GetParts().discount));
    EXPECT_TRUE(Shown(&screen->GetParts().fullPriceText->GetGameObject()));
}

TEST_F(Popup, ThePlainPackHidesItsFullPrice) {
    store->state.SetValue(EStoreState::Success);
    Make();
    Load(3);
    pump.Pump(16);
    EXPECT_FALSE(Shown(screen->GetParts().discount));
    EXPECT_FALSE(Shown(&screen->GetParts().fullPriceText->GetGameObject()));
}

TEST_F(Popup, WithTheStoreNeverReadyNoPopupShows) {
    Make();
    Load(3);
    // Three seconds is twice the delay, so only the store that never becomes ready holds the popup
    // back.
    pump.Pump(30);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Popup, AWaitForTheStoreRegistersTheProductOfItsOwnLevel) {
    Make();
    Load(5);
    // A wait for the store remembers the product of the level that started it. Loading level 6
    // neither cancels the wait nor replaces its product, so the discount of level 5 opens once the
    // store is ready and the delay has passed.
    Load(6);  // offers nothing
    store->state.SetValue(EStoreState::Success);
    pump.Pump(16);
    EXPECT_EQ(shown, (std::vector<EIapProduct>{EIapProduct::PopupDiscountCyberOffer}));
}

TEST_F(Popup, TravellingAwayWithinTheDelayCancelsIt) {
    store->state.SetValue(EStoreState::Success);
    Make();
    Load(3);
    pump.Pump(10);
    // One second into the delay another level loads. Here the store was ready and the delay
    // already running, so the popup is dropped, and the 30 frames show that it does not come late.
    Load(4);
    pump.Pump(30);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Popup, AnOwnedPackSuppressesEveryLaterPopup) {
    store->state.SetValue(EStoreState::Success);
    // Owning the pack is one flag for all its products, so level 3 offers nothing even with the
    // store ready.
    profile->Offer->CyberOfferProduct->SetValue(true);
    Make();
    Load(3);
    pump.Pump(16);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Popup, BuyingClosesThePopupOnDeliveryAndAFailureOnlyLiftsTheShade) {
    store->state.SetValue(EStoreState::Success);
    Make();
    Load(3);
    pump.Pump(16);
    ASSERT_EQ(navigator->screen.Value(), EScreen::PopupOffer);
    screen->GetParts().buyButton->Click();
    EXPECT_TRUE(Shown(screen->GetParts().shade));
    ASSERT_EQ(store->purchases.size(), 1u);
    EXPECT_EQ(store->purchases[0].id, "popup");
    // A failure keeps the popup open for another try; only the delivery below closes it and marks
    // the pack as owned.
    store->Answer(false, "cancelled");
    EXPECT_FALSE(Shown(screen->GetParts().shade));
    EXPECT_EQ(navigator->screen.Value(), EScreen::PopupOffer);

    screen->GetParts().buyButton->Click();
    store->Answer(true);
    EXPECT_FALSE(Shown(screen->GetParts().shade));
    EXPECT_EQ(navigator->screen.Value(), EScreen::None);
    EXPECT_TRUE(profile->Offer->CyberOfferProduct->Value());
}

TEST_F(Popup, BeforeReadinessTheConfiguredPriceIsShownAndAProductWithoutOneReadsZero) {
    Make();
    // Registered on a ready store that later fell back: the configured price.
    store->state.SetValue(EStoreState::Success);
    Load(3);
    // The store fails during the delay. The popup still opens, and its price is taken at that
    // moment, so the configured 7.99 appears and not the store's label.
    store->state.SetValue(EStoreState::Failed);
    pump.Pump(16);
    EXPECT_EQ(TextOf(screen->GetParts().currentPriceText), "7.99$");
    // Removed from the shared configuration, which the controller reads again. Level 7 offers the
    // same pack through the repeat, and with no configured price left the text falls to zero
    // instead of failing.
    config->Products.erase(EIapProduct::PopupCyberOffer);
    // The store must be ready when the level loads, or the offer would go on waiting and the popup
    // would not open at all.
    store->state.SetValue(EStoreState::Success);
    Load(7);
    store->state.SetValue(EStoreState::Failed);
    pump.Pump(16);
    EXPECT_EQ(TextOf(screen->GetParts().currentPriceText), "0.00$");
}

}  // namespace
}  // namespace game
