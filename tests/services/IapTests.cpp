// The product catalogue: what each delivered product grants and saves, the price variant, the
// store texts and their "not found" answers, requests and their ends, our local store, and a
// delivery that survives a restart.

#include "services/IapDeliver.h"
#include "services/IapFacade.h"
#include "services/IapLocalStore.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GameplayConfig.h"
#include "core/config/IapConfig.h"
#include "core/config/OffersConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/controller/GameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileBuilder.h"
#include "core/profile/GameProfileManager.h"
#include "core/save/DevicePrefsSaver.h"
#include "core/save/PrefsGameSaver.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/RxFrameDriver.h"
#include "services/RemoteConfig.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeIapStore.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace game {
namespace {

using testing::FakeIapStore;
using testing::FakeProfileManager;

// Builds the base price table and the table of the new variant. The tests lean on what is missing
// as much as on what is listed: HCcy_20 stands in both, SCcy_1000 only in the new table, SCcy_6500
// only in the base, and HCcy_1200 in neither. Adding HCcy_1200 here would break the tests that
// need a product without a store id.
std::shared_ptr<IapConfig> Table() {
    auto config = std::make_shared<IapConfig>();
    config->Products = {
        {EIapProduct::HCcy_20, {"hc20", 0.99f}},
        {EIapProduct::SCcy_6500, {"sc6500", 4.99f}},
        {EIapProduct::ShopCyberOffer, {"shop", 7.99f}},
        {EIapProduct::BoostWideSaw, {"wide", 2.99f}},
        {EIapProduct::BoostMagnet, {"magnet", 2.99f}},
        {EIapProduct::NoAds, {"noads", 3.99f}},
        {EIapProduct::None, {"none", 0.0f}},
    };
    config->ProductsNew = {
        {EIapProduct::HCcy_20, {"hc20.b", 1.19f}},
        {EIapProduct::SCcy_1000, {"sc1000.b", 1.18f}},
    };
    return config;
}

// The last field of an offer picks the currency: false pays hard (20 for HCcy_20), true pays soft
// (6500 for SCcy_6500).
std::shared_ptr<OffersConfig> Offers() {
    auto offers = std::make_shared<OffersConfig>();
    offers->Offers = {{EIapProduct::HCcy_20, 20, "", false}, {EIapProduct::SCcy_6500, 6500, "", true}};
    // Soft amount first, then hard: the "shop" delivery case expects 5000 soft and 300 hard.
    offers->OfferPackCcyReward[EIapProduct::ShopCyberOffer] = {5000, 300};
    offers->OfferPackSkinReward[EIapProduct::ShopCyberOffer] = ESkin::Cybertrack;
    offers->OfferBoostProduct[EIapProduct::BoostWideSaw] = EBoost::BladeSize;  // BoostMagnet left out
    return offers;
}

RemoteConfig Remote(const std::string& prices) {
    RemoteConfig remote;
    remote.IapPricesAb = prices;
    return remote;
}

// The members are built in the order they are declared, so the config, offers and profiles must
// stay above the controller and the deliverer that take them. The facade, the deliverer and the
// tests share one config, so a variant chosen through the facade shows in the config the test
// holds. The subscriptions come last and so are destroyed first, before the facade whose events
// they listen to.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsole(false); }
    void TearDown() override { engine::Log::SetConsole(true); }

    // Each call builds a new facade and destroys the one before, so a reference from an earlier
    // call must not be used again. The store and config are shared with it, so products may be
    // added to the store before or after the call.
    IapFacade& Facade(const std::string& prices = "Old") {
        facade = std::make_unique<IapFacade>(
            IapFacade::Parts{config, store, deliver, std::make_shared<const RemoteConfig>(Remote(prices))});
        return *facade;
    }
    GameProfile& Profile() { return *profiles->profile; }

    std::shared_ptr<IapConfig> config = Table();
    std::shared_ptr<OffersConfig> offers = Offers();
    std::shared_ptr<FakeProfileManager> profiles = std::make_shared<FakeProfileManager>();
    std::shared_ptr<GameController> controller =
        std::make_shared<GameController>(profiles, std::make_shared<GameplayConfig>());
    std::shared_ptr<IapDeliver> deliver = std::make_shared<IapDeliver>(config, offers, controller, profiles);
    std::shared_ptr<FakeIapStore> store = std::make_shared<FakeIapStore>();
    std::unique_ptr<IapFacade> facade;
    engine::LogCapture log;
    engine::rx::CompositeDisposable subs;
};

// --- Delivery by kind

struct DeliveryCase {
    std::string bundle;
    double payout = 1;
    bool granted = true;
    int hard = 0;
    std::int64_t soft = 0;
    bool noAds = false;
    bool pack = false;  // free trolley, cyber offer and the skin
    // None stands for "no boost expected"; the test then checks that the profile's boosts do not
    // contain None.
    EBoost boost = EBoost::None;
    EIapProduct product = EIapProduct::None;
};

// GoogleTest finds this by argument lookup and prints it for a failing case, in place of the raw
// bytes of the struct.
void PrintTo(const DeliveryCase& c, std::ostream* os) {
    *os << c.bundle << " paying " << c.payout;
}

// Catalogue already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Delivery : public Catalogue, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(Delivery, GrantsItsKindListsTheProductAndSavesAtOnceWhenSomethingWasGranted) {
    const DeliveryCase& c = GetParam();
    Profile().Offer->BoughtProducts = std::vector<EIapProduct>{c.product};  // listed again all the same
    EXPECT_EQ(deliver->GetProduct({c.bundle, "", 0, "", c.payout}), c.granted);

    EXPECT_EQ(Profile().HardCurrency.Value(), c.hard);
    EXPECT_EQ(Profile().SoftCurrency.Value(), c.soft);
    // The flag properties can be absent until something sets them, so an absent one is read as
    // false.
    auto flag = [](const auto& p) { return p && p->Value(); };
    EXPECT_EQ(flag(Profile().Offer->NoAdsProduct), c.noAds);
    EXPECT_EQ(flag(Profile().Offer->FreeTrolleyProduct), c.pack);
    EXPECT_EQ(flag(Profile().Offer->CyberOfferProduct), c.pack);
    EXPECT_EQ(Profile().Shop->IsSkinPurchased(ESkin::Cybertrack), c.pack);
    // For a case without a boost both sides are false, which also shows that None was not stored
    // as a boost.
    EXPECT_EQ(Profile().Offer->Boosts->Contains(c.boost), c.boost != EBoost::None);
    // One entry was seeded above and the delivery adds the second without looking for duplicates.
    // This holds for "none" too: the product is listed although nothing is granted and, as checked
    // below, nothing is saved.
    EXPECT_EQ(*Profile().Offer->BoughtProducts, (std::vector<EIapProduct>{c.product, c.product}));
    if (c.granted) {
        // Each entry of saves tells whether that save was forced. Only the last one is checked, so
        // unforced saves may come before it while the rewards are being applied.
        ASSERT_FALSE(profiles->saves.empty());
        EXPECT_TRUE(profiles->saves.back()) << "the last save is forced";
    } else {
        EXPECT_TRUE(profiles->saves.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Delivery,
    ::testing::Values(DeliveryCase{"hc20", 20, true, 20, 0, false, false, EBoost::None, EIapProduct::HCcy_20},
                      DeliveryCase{"hc20.b", 19.5, true, 20, 0, false, false, EBoost::None, EIapProduct::HCcy_20},
                      DeliveryCase{"sc6500", 6500.5, true, 0, 6500, false, false, EBoost::None, EIapProduct::SCcy_6500},
                      DeliveryCase{"sc6500", 6501.5, true, 0, 6502, false, false, EBoost::None, EIapProduct::SCcy_6500},
                      DeliveryCase{"shop", 1, true, 300, 5000, true, true, EBoost::None, EIapProduct::ShopCyberOffer},
                      DeliveryCase{"wide", 1, true, 0, 0, true, false, EBoost::BladeSize, EIapProduct::BoostWideSaw},
                      DeliveryCase{"noads", 1, true, 0, 0, true, false, EBoost::None, EIapProduct::NoAds},
                      DeliveryCase{"none", 1, false, 0, 0, false, false, EBoost::None, EIapProduct::None}),
    [](const auto& info) { return engine::testing::CaseName(info.param.bundle, info.param.payout); });

TEST_F(Catalogue, APackWhoseSkinIsOwnedStillBuysTheSkinAgain) {
    Profile().Shop->PurchaseSkin(ESkin::Cybertrack);
    // Set after the purchase above, so that Cybertrack in use at the end can only come from the
    // delivery.
    Profile().UsedSkin.SetValue(ESkin::Skin02);
    deliver->GetProduct({"shop", "", 0, "", 1});
    EXPECT_EQ(Profile().UsedSkin.Value(), ESkin::Cybertrack) << "PurchaseSkin ran and put the skin on";
}

TEST_F(Catalogue, ABoostWithoutItsBoostIsAConfigurationErrorRaisedBeforeTheSave) {
    // "magnet" has a price entry but no entry in OfferBoostProduct, so its id resolves and the
    // delivery fails only when it looks for the boost.
    EXPECT_THROW(deliver->GetProduct({"magnet", "", 0, "", 1}), std::invalid_argument);
    EXPECT_EQ(profiles->forced, 0);
}

TEST_F(Catalogue, AStoreIdOfNoProductIsAConfigurationError) {
    // "nobody" is in neither table, so this fails one step earlier than "magnet" does: no product
    // is found for the id.
    EXPECT_THROW(deliver->GetProduct({"nobody", "", 0, "", 1}), std::invalid_argument);
}

// --- The price variant

TEST_F(Catalogue, TheNewVariantUsesTheNewEntriesWhereItHasThemAndIsChosenOnce) {
    // The two HCcy_20 entries differ in price and in payout (20 against 21), so each answer below
    // shows which id was looked up.
    store->Add("hc20", "0.99$", 0.99, 20);
    store->Add("hc20.b", "1.19$", 1.19, 21);
    store->Add("sc6500", "4.99$", 4.99, 6500);
    auto& f = Facade("NEW");
    EXPECT_EQ(f.GetLocalizedPriceString(EIapProduct::HCcy_20), "0.99$") << "the base table before the choice";
    // Creating the facade does not apply the variant; this call does, by setting the flag in the
    // shared config. Until then the lookups use the base ids, as the check above shows.
    f.SelectPricesAB();
    EXPECT_TRUE(config->isNewPrices);
    EXPECT_EQ(f.GetLocalizedPriceString(EIapProduct::HCcy_20), "1.19$");
    EXPECT_EQ(f.GetPayoutQuantity(EIapProduct::HCcy_20), 21);
    EXPECT_EQ(f.GetLocalizedPriceString(EIapProduct::SCcy_6500), "4.99$") << "no new entry: the base one";
    EXPECT_FLOAT_EQ(config->GetPrice(EIapProduct::HCcy_20), 1.19f);
    // SCcy_1000 has no base entry, so its id can only have been found in the new table.
    EXPECT_EQ(config->BundleToId("sc1000.b"), EIapProduct::SCcy_1000);

    // The flag is turned back by hand behind the facade. If the second call read the remote value
    // "NEW" again, the flag would become true once more; it stays false because the choice was
    // already made.
    config->SetPricesAB(false);
    f.SelectPricesAB();
    EXPECT_FALSE(config->isNewPrices) << "a second call changes nothing";
}

TEST_F(Catalogue, TheOldVariantKeepsTheBaseTable) {
    auto& f = Facade("old");
    f.SelectPricesAB();
    EXPECT_FALSE(config->isNewPrices);
    EXPECT_FLOAT_EQ(config->GetPrice(EIapProduct::HCcy_20), 0.99f);
}

// --- Display

TEST_F(Catalogue, TheStoreProductGivesTheTextsAndAWholePayout) {
    store->Add("sc6500", "4,99 EUR", 4.99, 6500.5);
    auto& f = Facade();
    EXPECT_EQ(f.GetLocalizedPriceString(EIapProduct::SCcy_6500), "4,99 EUR");
    EXPECT_DOUBLE_EQ(f.GetLocalizedPrice(EIapProduct::SCcy_6500), 4.99);
    EXPECT_EQ(f.GetLocalizedIcoCurrencyCode(EIapProduct::SCcy_6500), "EUR");
    // The payout of 6500.5 is given as the whole number 6500, the same amount the "sc6500"
    // delivery case grants for it.
    EXPECT_EQ(f.GetPayoutQuantity(EIapProduct::SCcy_6500), 6500);
}

TEST_F(Catalogue, AProductTheStoreLacksAnswersItsNotFoundValuesAndLogsWhy) {
    auto& f = Facade();
    // NoAds has an id in the config but was not added to the store. Each getter has its own answer
    // for this: "ERROR", -1, an empty text and -1, so callers must check for these values before
    // they show or use the result.
    EXPECT_EQ(f.GetLocalizedPriceString(EIapProduct::NoAds), "ERROR");
    EXPECT_DOUBLE_EQ(f.GetLocalizedPrice(EIapProduct::NoAds), -1.0);
    EXPECT_EQ(f.GetLocalizedIcoCurrencyCode(EIapProduct::NoAds), "");
    EXPECT_EQ(f.GetPayoutQuantity(EIapProduct::NoAds), -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No product in catalog with id: noads (NoAds)."));

    // HCcy_1200 has no id in the config at all, so the lookup ends before the store is asked and
    // another message is logged.
    EXPECT_EQ(f.GetLocalizedPriceString(EIapProduct::HCcy_1200), "ERROR");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find ID for product: HCcy_1200"));

    // The product is added first, so that "ERROR" can only come from the exception and not from a
    // missing entry. The exception must not reach the caller.
    store->Add("noads", "3.99$", 3.99, 1);
    store->throwOnLookup = true;
    EXPECT_EQ(f.GetLocalizedPriceString(EIapProduct::NoAds), "ERROR") << "a failing lookup counts as absent";
}

// --- Requests

TEST_F(Catalogue, AnApprovedPurchaseIsDeliveredBeforeItsEndIsReported) {
    store->Add("noads", "3.99$", 3.99, 1);
    auto& f = Facade();
    std::vector<IapPurchaseResult> complete, failed;
    bool deliveredFirst = false;
    f.OnPurchaseComplete()
        .Subscribe([&](const IapPurchaseResult& r) {
            complete.push_back(r);
            // The profile is read inside the callback, at the moment the end is reported. A check
            // after Answer() would also pass if the delivery came after the report.
            deliveredFirst = Profile().Offer->NoAdsProduct && Profile().Offer->NoAdsProduct->Value();
        })
        .AddTo(subs);
    f.OnPurchaseFailed().Subscribe([&](const IapPurchaseResult& r) { failed.push_back(r); }).AddTo(subs);

    // True only means that the store took the request. The result comes later through one of the
    // two events, here when the fake store is told to answer.
    ASSERT_TRUE(f.BuyProduct(EIapProduct::NoAds, "shop"));
    EXPECT_FALSE(f.BuyProduct(EIapProduct::NoAds, "shop")) << "one request per product at a time";
    EXPECT_FALSE(Profile().Offer->NoAdsProduct) << "nothing without the store's answer";
    store->Answer(true);
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(deliveredFirst);
    EXPECT_EQ(complete[0].bundle, "noads");
    EXPECT_EQ(complete[0].placement, "shop");
    // The mark that blocks a second request must be cleared when the purchase ends; otherwise the
    // product could be bought only once per run.
    EXPECT_TRUE(f.BuyProduct(EIapProduct::NoAds, "shop")) << "the product can be asked for again";
}

TEST_F(Catalogue, ADeclinedPurchaseGrantsNothingAndReportsTheStoresReason) {
    store->Add("hc20", "0.99$", 0.99, 20);
    auto& f = Facade();
    std::vector<IapPurchaseResult> failed;
    f.OnPurchaseFailed().Subscribe([&](const IapPurchaseResult& r) { failed.push_back(r); }).AddTo(subs);
    ASSERT_TRUE(f.BuyProduct(EIapProduct::HCcy_20, "offer"));
    // The reason given by the store and the placement given to BuyProduct must both arrive in the
    // failure result unchanged.
    store->Answer(false, "cancelled");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].error, "cancelled");
    EXPECT_EQ(failed[0].placement, "offer");
    EXPECT_EQ(Profile().HardCurrency.Value(), 0);
    // No save of either kind is made, forced or not, because a declined purchase never gets as far
    // as the deliverer.
    EXPECT_TRUE(profiles->saves.empty());
}

// The store approves, but delivering "magnet" throws because it has no boost configured. The
// facade catches this, logs it and reports a failure, so listeners to the complete event are not
// told of a purchase that granted nothing.
TEST_F(Catalogue, ABoughtProductThatCannotBeDeliveredEndsAsAFailure) {
    store->Add("magnet", "2.99$", 2.99, 1);
    auto& f = Facade();
    std::vector<IapPurchaseResult> complete, failed;
    f.OnPurchaseComplete().Subscribe([&](const IapPurchaseResult& r) { complete.push_back(r); }).AddTo(subs);
    f.OnPurchaseFailed().Subscribe([&](const IapPurchaseResult& r) { failed.push_back(r); }).AddTo(subs);
    ASSERT_TRUE(f.BuyProduct(EIapProduct::BoostMagnet, "shop"));
    store->Answer(true);
    EXPECT_TRUE(complete.empty());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "magnet was bought but not delivered"));
}

TEST_F(Catalogue, ARequestTheStoreRefusesOrThatHasNoStoreIdIsRefusedAtOnce) {
    auto& f = Facade();
    // Refused for want of a store id while the store is ready; the checks below use NoAds, which
    // has an id, to reach the store's own reasons.
    EXPECT_FALSE(f.BuyProduct(EIapProduct::HCcy_1200, "shop"));
    store->state.SetValue(EStoreState::Loading);
    EXPECT_FALSE(f.BuyProduct(EIapProduct::NoAds, "shop")) << "not before the store is ready";
    store->state.SetValue(EStoreState::Success);
    store->refuse = true;
    EXPECT_FALSE(f.BuyProduct(EIapProduct::NoAds, "shop"));
    store->refuse = false;
    // This fails if the facade marks the product as in progress and does not take the mark back
    // when the store refuses.
    EXPECT_TRUE(f.BuyProduct(EIapProduct::NoAds, "shop")) << "a refusal leaves nothing in progress";
}

// --- Our local store

class LocalStore : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // One pumped frame is 0.1 s, so the frame counts in these tests are tenths of a second.
        pump.Clock().SetStep(0.1);
    }
    void TearDown() override { engine::Log::SetConsole(true); }
    // The pointer does not own the scheduler: it shares an empty owner, so nothing is deleted when
    // it goes, and rx must outlive everything that holds it. Its use count is 0, so a weak_ptr
    // made from it is expired from the start.
    std::shared_ptr<engine::rx::FrameScheduler> Scheduler() {
        return std::shared_ptr<engine::rx::FrameScheduler>(std::shared_ptr<void>(), &rx.Scheduler());
    }

    // The pump must stay above the driver, which is built from the pump's app and has to be
    // destroyed before it.
    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    std::shared_ptr<IapConfig> config = Table();
};

TEST_F(LocalStore, ItsCatalogueIsBothTablesAtTheConfiguredPricesAndRewards) {
    // The null scheduler makes the store ready without pumping, and the empty settings leave its
    // defaults in place.
    IapLocalStore store(IapLocalStore::CatalogueFrom(config.get(), Offers().get()), {}, nullptr);
    auto hard = store.FindProduct("hc20");
    ASSERT_TRUE(hard);
    EXPECT_EQ(hard->localizedPriceString, "0.99$");
    // The table holds the float 0.99f, which widened to double is about 0.99000001 and would fail
    // this check. The catalogue therefore has to clean the price up rather than just widen it.
    EXPECT_DOUBLE_EQ(hard->localizedPrice, 0.99);
    EXPECT_EQ(hard->isoCurrencyCode, "USD");
    EXPECT_DOUBLE_EQ(hard->payout, 20);
    EXPECT_EQ(store.FindProduct("shop")->localizedPriceString, "7.99$");
    // A product without an amount in the offers list pays 1; what the pack really contains is
    // decided on delivery.
    EXPECT_DOUBLE_EQ(store.FindProduct("shop")->payout, 1);
    // An entry of the new table is present although the new variant was not chosen, so the store
    // can serve either variant.
    EXPECT_EQ(store.FindProduct("sc1000.b")->localizedPriceString, "1.18$");
    EXPECT_FALSE(store.FindProduct("nobody"));
}

TEST_F(LocalStore, ItIsReadyOnTheNextFrameAndAnswersAfterItsDelayAsItsSettingsSay) {
    for (bool approve : {false, true}) {
        SCOPED_TRACE(approve ? "approve" : "decline");
        IapLocalStore store(IapLocalStore::CatalogueFrom(config.get(), nullptr), {EStoreState::Success, approve},
                            Scheduler());
        EXPECT_EQ(store.State().Value(), EStoreState::Loading);
        // A purchase while the store is still loading is refused, not queued, so its callback is
        // never called.
        EXPECT_FALSE(store.Purchase("hc20", [](const IapPurchaseAnswer&) {})) << "not ready yet";
        pump.Pump(1);
        EXPECT_EQ(store.State().Value(), EStoreState::Success);
        std::vector<IapPurchaseAnswer> answers;
        ASSERT_TRUE(store.Purchase("hc20", [&](const IapPurchaseAnswer& a) { answers.push_back(a); }));
        // After 4 frames, about 0.4 s, the answer is still due; after 6, about 0.6 s, it has come.
        // The delay must stay between these two for this test, and below the second for the
        // restart test at the end.
        pump.Pump(4);
        EXPECT_TRUE(answers.empty());
        pump.Pump(2);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].success, approve);
        if (!approve) {
            EXPECT_EQ(answers[0].error, IapLocalStore::DeclinedError);
        }
    }
}

TEST_F(LocalStore, WithoutASchedulerItIsReadyAtOnceAndAnswersInTheCall) {
    IapLocalStore store(IapLocalStore::CatalogueFrom(config.get(), nullptr), {EStoreState::Success, true}, nullptr);
    EXPECT_EQ(store.State().Value(), EStoreState::Success);
    std::vector<IapPurchaseAnswer> answers;
    // The callback runs before Purchase returns, so a caller must have everything it captures
    // ready before the call.
    ASSERT_TRUE(store.Purchase("hc20", [&](const IapPurchaseAnswer& a) { answers.push_back(a); }));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].success);
}

// A store that goes before its readiness or an answer is due lets go of both (ASan sees a miss).
TEST_F(LocalStore, AStoreDestroyedBeforeItsFramesComeNeitherReadiesNorAnswers) {
    // Lives outside the store's scope because the callback holds a reference to it; a late answer
    // would then be counted instead of writing to a dead variable.
    int answered = 0;
    {
        IapLocalStore store(IapLocalStore::CatalogueFrom(config.get(), nullptr), {EStoreState::Success, true},
                            Scheduler());
        // One frame makes the store ready, so the purchase is accepted and its answer is still
        // pending when the scope ends.
        pump.Pump(1);
        ASSERT_TRUE(store.Purchase("hc20", [&](const IapPurchaseAnswer&) { ++answered; }));
    }
    {
        // No frame is pumped in this scope, so here it is the step to readiness that is still
        // pending when the store goes.
        IapLocalStore unready(IapLocalStore::CatalogueFrom(config.get(), nullptr), {EStoreState::Success, true},
                              Scheduler());
    }
    // Ten frames are about 1 s, well past the 0.6 s within which an answer would have come.
    pump.Pump(10);
    EXPECT_EQ(answered, 0);
}

TEST_F(LocalStore, AnUnavailableStoreIsNeverReadyAndRefusesEveryPurchase) {
    // Approval is switched on, yet it does not matter: the state alone decides whether a purchase
    // is taken.
    IapLocalStore store({}, {EStoreState::NotReachable, true}, Scheduler());
    pump.Pump(3);
    EXPECT_EQ(store.State().Value(), EStoreState::NotReachable);
    EXPECT_FALSE(store.Purchase("hc20", [](const IapPurchaseAnswer&) {}));
}

struct SettingCase {
    const char* value;  // null: unset
    EStoreState state;
    bool approve;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << (c.value ? c.value : "unset");
}

class LocalStoreSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(LocalStoreSetting, TheEnvironmentSaysHowItAnswers) {
    const SettingCase& c = GetParam();
    const char* before = std::getenv(IapLocalStore::SettingVariable);
    // Copied at once, because the text getenv points to may change or go away when the variable is
    // set again.
    const std::string saved = before ? before : "";
    if (c.value)
        setenv(IapLocalStore::SettingVariable, c.value, 1);
    else
        unsetenv(IapLocalStore::SettingVariable);
    engine::Log::SetConsole(false);
    IapLocalStore::Settings s = IapLocalStore::SettingsFromEnvironment();
    engine::Log::SetConsole(true);
    // Restored before the checks, so other tests see the old environment whatever the result. An
    // unset variable is unset again and not left as an empty one.
    if (before)
        setenv(IapLocalStore::SettingVariable, saved.c_str(), 1);
    else
        unsetenv(IapLocalStore::SettingVariable);
    EXPECT_EQ(s.state, c.state);
    EXPECT_EQ(s.approve, c.approve);
}

// Upper and lower case do not matter, and a text that is not known, such as "yes please", acts
// like an unset variable: the store is reachable and declines.
INSTANTIATE_TEST_SUITE_P(Values, LocalStoreSetting,
                         ::testing::Values(SettingCase{nullptr, EStoreState::Success, false},
                                           SettingCase{"approve", EStoreState::Success, true},
                                           SettingCase{"Approve", EStoreState::Success, true},
                                           SettingCase{"decline", EStoreState::Success, false},
                                           SettingCase{"unavailable", EStoreState::NotReachable, false},
                                           SettingCase{"yes please", EStoreState::Success, false}),
                         [](const auto& info) {
                             return engine::testing::CaseName(info.param.value ? info.param.value : "unset");
                         });

// --- A delivery survives a restart

std::shared_ptr<ScenesConfig> Islands(int count) {
    auto scenes = std::make_shared<ScenesConfig>();
    // The names count from 1, so Islands(3) gives Island1, Island2 and Island3.
    for (int i = 1; i <= count; ++i) scenes->Islands.push_back("Island" + std::to_string(i));
    return scenes;
}

TEST_F(LocalStore, ADeliveredPackIsInTheNextRunsProfile) {
    auto prefs = std::make_shared<engine::MemoryPrefs>();
    // Each call stands for one run of the game: it builds a new saver, builder and manager. The
    // prefs are the only storage the runs share, so what the second one knows must have been
    // written there by the first.
    auto start = [&] {
        auto manager = std::make_shared<GameProfileManager>(GameProfileManager::Collaborators{
            std::make_shared<PrefsGameSaver>(std::make_shared<DevicePrefsSaver>(prefs)),
            std::make_shared<GameProfileBuilder>(Islands(3), std::make_shared<FeatureFlagsConfig>()), Scheduler(),
            nullptr});
        manager->OnInstantiated();
        return manager;
    };
    auto manager = start();
    auto controller = std::make_shared<GameController>(manager, std::make_shared<GameplayConfig>());
    auto offers = Offers();
    auto deliver = std::make_shared<IapDeliver>(config, offers, controller, manager);
    IapFacade facade(IapFacade::Parts{
        config,
        std::make_shared<IapLocalStore>(IapLocalStore::CatalogueFrom(config.get(), offers.get()),
                                        IapLocalStore::Settings{EStoreState::Success, true}, Scheduler()),
        deliver, nullptr});
    // The store becomes ready on the next frame; without this both purchases would be refused.
    pump.Pump(1);
    ASSERT_TRUE(facade.BuyProduct(EIapProduct::ShopCyberOffer, "shop"));
    // Requested while the first purchase is still waiting: the limit of one request applies per
    // product, not to the whole store.
    ASSERT_TRUE(facade.BuyProduct(EIapProduct::BoostWideSaw, "shop"));
    // About 0.6 s, enough for both answers, and with them both deliveries and their forced saves.
    pump.Pump(6);

    // The next run starts while this one is still up: only what was written counts.
    auto next = start()->GetGameProfile();
    EXPECT_TRUE(next->Offer->NoAdsProduct->Value());
    EXPECT_TRUE(next->Offer->FreeTrolleyProduct->Value());
    EXPECT_TRUE(next->Offer->CyberOfferProduct->Value());
    EXPECT_TRUE(next->Offer->Boosts->Contains(EBoost::BladeSize));
    EXPECT_EQ(next->SoftCurrency.Value(), 5000);
    EXPECT_EQ(next->HardCurrency.Value(), 300);
    EXPECT_TRUE(next->Shop->IsSkinPurchased(ESkin::Cybertrack));
    ASSERT_TRUE(next->Offer->BoughtProducts);
    ASSERT_GE(next->Offer->BoughtProducts->size(), 2u);  // the builder may list NoAds for the flag
    // The list keeps the order of delivery, which here is the order of the two requests.
    EXPECT_EQ(next->Offer->BoughtProducts->at(0), EIapProduct::ShopCyberOffer);
    EXPECT_EQ(next->Offer->BoughtProducts->at(1), EIapProduct::BoostWideSaw);
}

}  // namespace
}  // namespace game
