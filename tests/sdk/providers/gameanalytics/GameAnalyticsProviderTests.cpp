// GameAnalytics as a provider: its start, the refusal of generic events, the business event of
// a purchase with the amount read from the price text, and the typed progression and ad events.

#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "sdk/providers/gameanalytics/GAAnalyticsSettings.h"
#include "sdk/providers/gameanalytics/GAGameEventsAnalytics.h"
#include "sdk/providers/gameanalytics/GAInAppPurchasesAnalytics.h"
#include "sdk/providers/gameanalytics/GameAnalyticsInstaller.h"
#include "sdk/providers/gameanalytics/desktop/DesktopGameAnalytics.h"

#include "engine/core/GameObject.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

using Kind = DesktopGameAnalytics::Sent::Kind;

// Drives the provider through a running SDK and compares what the desktop client recorded with
// what was raised. Start configures the modules, initializes Quorlane and keeps the resolved
// client and service; tests then raise events through the static notifiers, the service or an ad
// family and read the recorded events back by kind. Preferences have to be set before Start, and
// the log is cleared just before a step whose own lines matter. The parameterized ad suites
// further down reuse this fixture, while the price and settings tests run without Start.
class GameAnalyticsTest : public testing::QuorlaneFixture {
protected:
    // The base fixture comes first, and the settings asset is written here rather than in Start,
    // so it is already in place when the modules are configured.
    void SetUp() override {
        QuorlaneFixture::SetUp();
        // The event classes are static and outlive a fixture, so state left by an earlier test
        // could otherwise carry over into this one.
        CommonEvents::Reset();
        PurchaseEvents::Reset();
        // Legacy events and reward forwarding are switched off on each listed platform, so the
        // tests do not depend on the defaults of these settings.
        WriteAsset(
            "Analytics", "AnalyticsSettings",
            R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
    }
    // Runs in the reverse order of SetUp: the static event classes are reset before the base
    // fixture takes down what it set up.
    void TearDown() override {
        CommonEvents::Reset();
        PurchaseEvents::Reset();
        QuorlaneFixture::TearDown();
    }
    // Called by each test and not by SetUp, which leaves room to set preferences first. It returns
    // void because the ASSERT macros of GoogleTest need a function without a result.
    void Start() {
        AnalyticsModuleConfiguration::Configure();
        GameAnalyticsConfiguration::Configure();
        Quorlane::Initialize();
        // Initialization completes over several pumps, so the services are resolved only after it
        // reports done. The 300 bounds the wait: a start that never finishes fails here instead of
        // hanging the run.
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 300));
        // The locator hands out the interface, but the recorded events are read from the desktop
        // class. The cast gives null if a different client is bound, and the assertion below
        // catches that.
        client =
            std::dynamic_pointer_cast<DesktopGameAnalytics>(Quorlane::ServiceLocator().Resolve<IGameAnalyticsClient>());
        ASSERT_NE(client, nullptr);
        service = Quorlane::ServiceLocator().Resolve<GAAnalyticsService>();
        ASSERT_NE(service, nullptr);
    }
    // Returns copies in the client's order, so index 0 is the earliest event of that kind. The
    // result is a snapshot: events sent afterwards need another call.
    std::vector<DesktopGameAnalytics::Sent> SentOf(Kind kind) const {
        std::vector<DesktopGameAnalytics::Sent> out;
        for (const auto& s : client->SentEvents())
            if (s.Type == kind) out.push_back(s);
        return out;
    }
    std::shared_ptr<DesktopGameAnalytics> client;
    std::shared_ptr<GAAnalyticsService> service;
};

TEST_F(GameAnalyticsTest, StartingInitializesTheClientWithImpressionTrackingUnderTheManagersObject) {
    Start();
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(service->ServiceName(), "GameAnalytics");
    EXPECT_TRUE(client->IsInitialized());
    EXPECT_TRUE(client->IsTrackingImpressions());
    EXPECT_TRUE(client->IsInfoLogEnabled()) << "the debug build logs at Info, so outside SDKs log too";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Initialize GameAnalytics"));
    ASSERT_NE(service->ClientObject(), nullptr);
    EXPECT_EQ(service->ClientObject()->Name(), "GameAnalytics");
    // The client's object has to hang below the object of the analytics manager. The check further
    // down compares transform addresses, so a different object with the same name would not pass.
    auto* manager = Quorlane::ServiceLocator().Resolve<IAnalyticsManagerSettings>()->Parent();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(service->ClientObject()->GetTransform().Parent(), &manager->GetTransform());
}

TEST_F(GameAnalyticsTest, TheClientLogsQuietlyWhenTheSdkLogsOnlyWarnings) {
    // Has to come before Start, because the client's info log is chosen while the SDK starts.
    // Warning ranks above Info, so the flag ends up false, the opposite of the start test above.
    prefs.SetString("QuorlaneSDK.Logging.LogLevel", "Warning");
    Start();
    EXPECT_FALSE(client->IsInfoLogEnabled());
}

// Level events normally have no generic route into this provider, so two recording families are
// attached by hand to create one. The expected end is an error line with nothing sent, and a cache
// count of 0 shows that the events were refused and not queued for later.
TEST_F(GameAnalyticsTest, AGenericEventEndsInTheErrorLineAndReachesNothing) {
    Start();
    // A family of the full progression set, as another configuration might attach to any provider.
    Quorlane::ServiceLocator().Bind<IDeepGameEventsAnalytics>().AddInstance(
        std::make_shared<testing::RecordingGameEventsAnalytics>(service));
    Quorlane::ServiceLocator().Bind<ICoreProgressionAnalytics>().AddInstance(
        std::make_shared<testing::RecordingGameEventsAnalytics>(service));
    // Drops the lines of the start, so the error found below stems from the two notifications.
    log.Clear();
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(3, "isl_3"));
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(3, "isl_3"), true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameAnalytics event sending not supported"));
    EXPECT_TRUE(client->SentEvents().empty());
    EXPECT_EQ(service->CachedEventCount(), 0u);
}

// Raises a whole purchase flow, of which only the success may produce an event. The size of the
// full event list is checked, not just the business events, so anything sent for the store, the
// offer, the init or the error would fail the test.
TEST_F(GameAnalyticsTest, ASuccessfulPurchaseSendsOneGooglePlayBusinessEvent) {
    Start();
    PurchaseEvents::LogStoreShow("button");
    // The two numbers differ on purpose: an amount of 99 belongs to 0.99, while 109 would mean the
    // second one was used.
    PurchaseAnalyticsParams pack("button", "GooglePlay", "consumable", "store", "gems_100", "100 gems", "EUR", 0.99f,
                                 1.09f);
    PurchaseEvents::LogOfferShow(pack);
    PurchaseEvents::LogPurchaseInit(pack);
    // The error is put on a copy, so the pack used for the success below does not carry it.
    PurchaseEvents::LogPurchaseError(PurchaseAnalyticsParams(pack).WithError("cancelled"));
    PurchaseEvents::LogPurchaseSuccess(
        pack.WithTransactionData("tr1", "consumable", "the-receipt", false, "key", "the-signature", "{}"));

    ASSERT_EQ(client->SentEvents().size(), 1u);
    const auto& sent = client->SentEvents()[0];
    EXPECT_EQ(sent.Type, Kind::Business);
    EXPECT_EQ(sent.Currency, "EUR");
    // The amount is a whole number made from the digits of the text: 0, 9 and 9 join to 099, which
    // is 99.
    EXPECT_EQ(sent.Amount, 99) << "the price text is 0.99";
    EXPECT_EQ(sent.ItemType, "consumable");
    EXPECT_EQ(sent.Name, "gems_100");
    EXPECT_EQ(sent.CartType, "store");
    EXPECT_EQ(sent.Receipt, "the-receipt");
    EXPECT_EQ(sent.Signature, "the-signature");
    EXPECT_TRUE(log.Contains("GameAnalytics: Item purchased (productId: gems_100)"));
}

TEST_F(GameAnalyticsTest, APurchaseWithoutAPriceTextStillSendsAmountZero) {
    Start();
    PurchaseAnalyticsParams pack("button", "GooglePlay", "consumable", "store", "gems_100", "", "EUR", 1.0f, 1.0f);
    // Only the text is removed; the numeric prices stay at 1.0. The amount of 0, where 100 might
    // be expected, shows that the number is no fallback for a missing text.
    pack.LocalizedPrice.clear();
    PurchaseEvents::LogPurchaseSuccess(pack);
    ASSERT_EQ(SentOf(Kind::Business).size(), 1u);
    EXPECT_EQ(SentOf(Kind::Business)[0].Amount, 0);
}

// A price text as a store might show it and the whole number expected from it.
struct AmountCase {
    const char* price;
    int amount;
};

// Needs no started SDK, because ParseAmount is a static function of the text alone.
class PriceAmount : public ::testing::TestWithParam<AmountCase> {};

// Separators, spaces and currency signs are dropped and the remaining digits are read as one
// number. Decimal places are not counted: "4.50" gives 450 and "1 234,50" gives 123450.
TEST_P(PriceAmount, EveryRunOfDigitsIsJoined) {
    engine::LogCapture capture;
    EXPECT_EQ(GAInAppPurchasesAnalytics::ParseAmount(GetParam().price), GetParam().amount);
}

// The three escaped bytes are the euro sign in UTF-8, and none of them counts as a digit. Texts
// without digits give 0. The last two rows sit on either side of the limit: 2147483647 is the
// largest 32-bit signed value and passes unchanged, while 99999999999 does not fit and gives 0.
INSTANTIATE_TEST_SUITE_P(Prices, PriceAmount,
                         ::testing::Values(AmountCase{"$1.99", 199}, AmountCase{"1 234,50", 123450},
                                           AmountCase{"0,99 \xE2\x82\xAC", 99}, AmountCase{"4.50", 450},
                                           AmountCase{"", 0}, AmountCase{"free", 0},
                                           AmountCase{"2147483647", 2147483647}, AmountCase{"99999999999", 0}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.price); });

// The digits join to 9999999999900, far beyond an int. The result is 0 like that of an empty text,
// so the error line is what tells the two apart.
TEST(GameAnalyticsAmount, ANumberBeyondTheAmountsRangeIsLoggedAndSentAsZero) {
    engine::LogCapture capture;
    EXPECT_EQ(GAInAppPurchasesAnalytics::ParseAmount("$ 99 999 999 999.00"), 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "out of the amount's range"));
}

TEST_F(GameAnalyticsTest, AProgressionEventCarriesTheGlobalParametersUnmergedAndIsLogged) {
    Start();
    // The mask limits the parameter to this provider. It is set after the start and still has to
    // reach the next event.
    Quorlane::ServiceLocator().Resolve<IAnalyticsManager>()->SetGlobalEventParameter(
        "ab_group", "b", AnalyticsServicesMask::GameAnalytics);
    log.Clear();
    service->SendGameEvent(GAProgressionStatus::Complete, "level12", MakeProperties({{"time", 42}}));
    const auto progression = SentOf(Kind::Progression);
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0].Status, GAProgressionStatus::Complete);
    EXPECT_EQ(progression[0].Name, "level12");
    // The global parameter is already among the fields handed to the client, and the merge flag
    // passed along with them stays false.
    EXPECT_FALSE(progression[0].MergeFields);
    EXPECT_EQ(progression[0].Fields, (JsonObject{{"time", 42}, {"ab_group", "b"}}));
    EXPECT_TRUE(log.Contains("GameAnalytics: Complete - level12"));
}

// The counterpart of the progression test: the same global parameter is set, but an ad event must
// go out with its own fields only.
TEST_F(GameAnalyticsTest, AnAdEventTakesNoGlobalParameters) {
    Start();
    Quorlane::ServiceLocator().Resolve<IAnalyticsManager>()->SetGlobalEventParameter(
        "ab_group", "b", AnalyticsServicesMask::GameAnalytics);
    log.Clear();
    service->SendAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Desktop", "level_end",
                         MakeProperties({{"num", 2}}));
    const auto ads = SentOf(Kind::Ad);
    ASSERT_EQ(ads.size(), 1u);
    // Compares the whole object, so an added ab_group would fail here.
    EXPECT_EQ(ads[0].Fields, (JsonObject{{"num", 2}}));
    EXPECT_EQ(ads[0].Name, "Desktop");
    EXPECT_EQ(ads[0].Placement, "level_end");
    EXPECT_TRUE(log.Contains("GameAnalytics: Show Interstitial Desktop level_end"));
}

// Calls the adapter directly instead of going through CommonEvents. The bool of
// NotifyLevelCompleted picks the status, true for Complete and false for Fail, and level number 12
// becomes the text "level12" without the "isl" part.
TEST_F(GameAnalyticsTest, TheLevelAdapterReportsStartCompleteAndFailAsProgressionWithTheLevelText) {
    Start();
    auto adapter = std::make_shared<GAGameEventsAnalytics>(
        Quorlane::ServiceLocator().Resolve<IGameEventsAnalyticsService>(), service);
    adapter->NotifyLevelStart(LevelAnalyticsParams(12, "isl"), nullptr, nullptr);
    adapter->NotifyLevelCompleted(LevelAnalyticsParams(12, "isl"), true, nullptr, nullptr);
    adapter->NotifyLevelCompleted(LevelAnalyticsParams(12, "isl"), false, nullptr, nullptr);
    const auto progression = SentOf(Kind::Progression);
    ASSERT_EQ(progression.size(), 3u);
    EXPECT_EQ(progression[0].Status, GAProgressionStatus::Start);
    EXPECT_EQ(progression[1].Status, GAProgressionStatus::Complete);
    EXPECT_EQ(progression[2].Status, GAProgressionStatus::Fail);
    for (const auto& p : progression) EXPECT_EQ(p.Name, "level12");
}

// Builds two ad families straight on the running service and feeds both from one parameter object,
// which is changed between the calls.
TEST_F(GameAnalyticsTest, TheAdAdaptersWriteMissingForAbsentTextsAndTheBannerCloseIsRefused) {
    Start();
    GAMediationInterstitialAdsAnalytics inter(service);
    GAMediationBannerAdsAnalytics banner(service);
    MediationAdActionParams p;
    p.AdType = AdType::Interstitial;
    p.MediationName = "Desktop";
    p.AdNetworkName = "Net";
    p.Placement = "level_end";
    p.ShowInSessionCount = 3;
    inter.SendAdShow(p);
    // The object is reused for the banner: it gains a format and loses its placement, while the
    // values set for the interstitial stay in it.
    p.AdFormatName = "BANNER";
    p.Placement.clear();
    banner.SendAdShow(p);
    // Cleared between the shows and the closes, so the lines checked at the end come from the two
    // closes.
    log.Clear();
    banner.SendAdClosed(p);
    inter.SendAdClosed(p);

    const auto ads = SentOf(Kind::Ad);
    // Two shows and two closes were sent, but only the shows became ad events.
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].Action, GAAdAction::Show);
    EXPECT_EQ(ads[0].AdType, GAAdType::Interstitial);
    // The creative id was never set, so the field is written as "missing" instead of being left
    // out.
    EXPECT_EQ(ads[0].Fields, (JsonObject{{"med", "Desktop"},
                                         {"ad_network", "Net"},
                                         {"num", 3},
                                         {"placement", "level_end"},
                                         {"creative_id", "missing"}}));
    // The parameters still say Interstitial at this point. The recorded type is Banner, so the
    // family decides it and not the AdType in the parameters.
    EXPECT_EQ(ads[1].AdType, GAAdType::Banner);
    // A banner show has a field set of its own: no mediation name, count or creative id, but
    // visibility and format. The placement was cleared above and so reads "missing".
    EXPECT_EQ(
        ads[1].Fields,
        (JsonObject{{"ad_network", "Net"}, {"visible", "on"}, {"placement", "missing"}, {"ad_format", "BANNER"}}));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "InterstitialAds: AdClosed event is not supported by GameAnalytics."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameAnalytics event sending not supported"));
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

// Reads the settings object alone, so neither modules nor a client are started.
class GASettingsTest : public testing::SdkFixture {};

TEST_F(GASettingsTest, TheAssetGivesEachPlatformsKeysAndTheWebKinds) {
    // Each key has a different text, so a mixed-up platform or kind of key would show. The mask 2
    // holds just one of the two kinds: ads are on and game progress is off.
    WriteAsset("GameAnalytics", "GAAnalyticsSettings",
               R"({"_gameKey": {"Ios": "gi", "Android": "ga", "Web": "gw"},
                   "_secretKey": {"Ios": "si", "Android": "sa", "Web": "sw"},
                   "_webGlAnalyticsTypesMask": 2})");
    // The instance is fetched after the asset is written, so that it can take its values from it.
    const auto& s = GAAnalyticsSettings::Instance();
    EXPECT_EQ(s.IosGameKey(), "gi");
    EXPECT_EQ(s.AndroidSecretKey(), "sa");
    EXPECT_EQ(s.WebGlGameKey(), "gw");
    EXPECT_EQ(s.GameKey(), "ga") << "the running platform is Android";
    EXPECT_EQ(s.SecretKey(), "sa");
    EXPECT_TRUE(s.IsEventEnabled(WebGlAnalyticsTypesMask::AdsAnalytics));
    EXPECT_FALSE(s.IsEventEnabled(WebGlAnalyticsTypesMask::GameProgressAnalytics));
}

// Without an asset the mask is 3, which is both bits together (1 + 2), and the key is an empty
// text and not an error.
TEST_F(GASettingsTest, WithoutAnAssetBothWebKindsAreOnAndTheKeysEmpty) {
    const auto& s = GAAnalyticsSettings::Instance();
    EXPECT_EQ(s.WebGlAnalyticsTypes(), 3);
    // The cast builds a combined value from both bits, and the query has to answer true for the
    // combination as well.
    EXPECT_TRUE(s.IsEventEnabled(static_cast<WebGlAnalyticsTypesMask>(3)));
    EXPECT_TRUE(s.GameKey().empty());
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

// One ad operation of the GameAnalytics ad families and the ad event it makes.
struct AdCase {
    const char* name;
    // Selects the family to build; the type the client has to record is kept separately in gaType.
    AdType type;
    // A pointer to a member of the interface, so one table can serve the three families: the call
    // goes through the base pointer and dispatches to the family built for the case.
    void (IMediationAdsAnalytics::*operation)(const MediationAdActionParams&);
    GAAdAction action;
    GAAdType gaType;
    JsonObject fields;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from the
// GoogleTest base class and a second copy of that base would be ambiguous.
class GAAdEvents : public GameAnalyticsTest, public ::testing::WithParamInterface<AdCase> {};

// Builds the family for the case, fills the parameters the same way each time and runs one
// operation. The cases therefore differ only in which of the values the operation picks up.
TEST_P(GAAdEvents, CarryTheirActionTypeAndFields) {
    Start();
    std::shared_ptr<IMediationAdsAnalytics> family;
    switch (GetParam().type) {
        case AdType::Banner:
            family = std::make_shared<GAMediationBannerAdsAnalytics>(service);
            break;
        case AdType::Interstitial:
            family = std::make_shared<GAMediationInterstitialAdsAnalytics>(service);
            break;
        // Any type other than banner and interstitial gets the rewarded family.
        default:
            family = std::make_shared<GAMediationRewardedAdsAnalytics>(service);
            break;
    }
    // Values are set even where an operation has no use for them. The retry count and the error
    // code, for example, must stay out of a clicked event, and the exact comparison of the fields
    // checks that.
    MediationAdActionParams p;
    p.AdType = GetParam().type;
    p.MediationName = "Desktop";
    p.AdNetworkName = "Net";
    p.Placement = "shop";
    p.CreativeId = "cr7";
    p.ShowInSessionCount = 2;
    p.RetryCount = 1;
    p.ErrorCode = 204;
    p.ImpressionParameters.Set("revenue_precision", "exact");  // never part of an ad event
    ((*family).*GetParam().operation)(p);
    const auto ads = SentOf(Kind::Ad);
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].Action, GetParam().action);
    EXPECT_EQ(ads[0].AdType, GetParam().gaType);
    EXPECT_EQ(ads[0].Name, "Desktop");
    // The placement is a member of the event besides being a possible field: the loaded and
    // requested cases expect it here although their field sets do not contain it.
    EXPECT_EQ(ads[0].Placement, "shop");
    EXPECT_EQ(ads[0].Fields, GetParam().fields);
}

using M = IMediationAdsAnalytics;
// The two fields shared by the expected sets in the table below.
const JsonObject kBase{{"med", "Desktop"}, {"ad_network", "Net"}};
// Adds the fields of one case to a copy, so the shared base stays unchanged for the next one.
JsonObject With(std::initializer_list<JsonObject::Entry> more) {
    JsonObject fields = kBase;
    for (const auto& [k, v] : more) fields.Set(k, v);
    return fields;
}

// The rows show which values belong to which step. Clicks, shows and rewards carry count,
// placement and creative id; loads swap the placement for the retry count; an interstitial request
// has count and retry only, and a banner request nothing beyond the base. The failed show adds the
// code 204, with "missing" as its text because the test sets none.
INSTANTIATE_TEST_SUITE_P(
    Operations, GAAdEvents,
    ::testing::Values(
        AdCase{"inter clicked", AdType::Interstitial, &M::SendAdClicked, GAAdAction::Clicked, GAAdType::Interstitial,
               With({{"num", 2}, {"placement", "shop"}, {"creative_id", "cr7"}})},
        AdCase{"banner clicked", AdType::Banner, &M::SendAdClicked, GAAdAction::Clicked, GAAdType::Banner,
               With({{"num", 2}, {"placement", "shop"}, {"creative_id", "cr7"}})},
        AdCase{"rewarded show", AdType::RewardedVideo, &M::SendAdShow, GAAdAction::Show, GAAdType::RewardedVideo,
               With({{"num", 2}, {"placement", "shop"}, {"creative_id", "cr7"}})},
        AdCase{
            "inter show failed", AdType::Interstitial, &M::SendAdShowFailed, GAAdAction::FailedShow,
            GAAdType::Interstitial,
            With(
                {{"num", 2}, {"placement", "shop"}, {"creative_id", "cr7"}, {"errcode", 204}, {"errtext", "missing"}})},
        AdCase{"banner loaded", AdType::Banner, &M::SendAdLoaded, GAAdAction::Loaded, GAAdType::Banner,
               With({{"num", 2}, {"retry", 1}, {"creative_id", "cr7"}})},
        AdCase{"inter requested", AdType::Interstitial, &M::SendAdRequested, GAAdAction::Request,
               GAAdType::Interstitial, With({{"num", 2}, {"retry", 1}})},
        AdCase{"banner requested", AdType::Banner, &M::SendAdRequested, GAAdAction::Request, GAAdType::Banner, kBase},
        AdCase{"rewarded fully watched", AdType::RewardedVideo, &M::SendAdFullyWatched, GAAdAction::RewardReceived,
               GAAdType::RewardedVideo, With({{"num", 2}, {"placement", "shop"}, {"creative_id", "cr7"}})}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// An operation the provider has no ad event for, and the line it logs instead.
struct RefusedCase {
    const char* name;
    AdType type;
    void (IMediationAdsAnalytics::*operation)(const MediationAdActionParams&);
    const char* infoLine;  // empty: none
};

class GAUnsupportedAdEvents : public GameAnalyticsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(GAUnsupportedAdEvents, LogTheirLineAndReachNothing) {
    Start();
    std::shared_ptr<IMediationAdsAnalytics> family;
    // Only two families occur in this table, so anything but an interstitial is rewarded.
    if (GetParam().type == AdType::Interstitial)
        family = std::make_shared<GAMediationInterstitialAdsAnalytics>(service);
    else
        family = std::make_shared<GAMediationRewardedAdsAnalytics>(service);
    MediationAdActionParams p;
    p.AdType = GetParam().type;
    p.ShowInSessionCount = 4;
    log.Clear();
    ((*family).*GetParam().operation)(p);
    // Looks at the full list, so an event of another kind sent in place of the ad event would fail
    // too.
    EXPECT_TRUE(client->SentEvents().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, GetParam().infoLine));
}

// Closed, try show and impression for both families, which makes six cases. The lines differ in
// the family's prefix and in the name of the step.
INSTANTIATE_TEST_SUITE_P(
    Operations, GAUnsupportedAdEvents,
    ::testing::Values(RefusedCase{"inter closed", AdType::Interstitial, &M::SendAdClosed,
                                  "InterstitialAds: AdClosed event is not supported by GameAnalytics."},
                      RefusedCase{"inter try show", AdType::Interstitial, &M::SendAdTryShow,
                                  "InterstitialAds: TryShow event is not supported by GameAnalytics."},
                      RefusedCase{"rewarded closed", AdType::RewardedVideo, &M::SendAdClosed,
                                  "RewardedAds: AdClosed event is not supported by GameAnalytics."},
                      RefusedCase{"rewarded try show", AdType::RewardedVideo, &M::SendAdTryShow,
                                  "RewardedAds: TryShow event is not supported by GameAnalytics."},
                      RefusedCase{"inter impression", AdType::Interstitial, &M::SendAdImpressionReceived,
                                  "InterstitialAds: AdImpressionReceived event is not supported by GameAnalytics."},
                      RefusedCase{"rewarded impression", AdType::RewardedVideo, &M::SendAdImpressionReceived,
                                  "RewardedAds: AdImpressionReceived event is not supported by GameAnalytics."}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(GameAnalyticsTest, TheUnsupportedGenericSendCarriesTheCountsAndIsRefused) {
    Start();
    // A recording stand-in for the provider shows what the family hands on.
    auto recorder = std::make_shared<testing::RecordingAnalyticsService>("GameAnalytics");
    // Start brings up only the real service, so the recorder is reported as initialized by hand
    // before the family uses it.
    recorder->Report(InitializationStatus::Success);
    GAMediationRewardedAdsAnalytics family(recorder);
    MediationAdActionParams p;
    p.AdType = AdType::RewardedVideo;
    p.ShowInSessionCount = 4;
    p.Placement = "shop";
    family.SendAdClosed(p);
    // The generic event is visible only on the recorder, under the name the family gives it; the
    // real service turns such events away.
    const auto* closed = recorder->Find("ad_reward_close");
    ASSERT_NE(closed, nullptr);
    // The count and the placement are passed on, and the unset creative id is written as
    // "missing", as in the typed events.
    EXPECT_EQ(closed->properties, (JsonObject{{"num", 4}, {"placement", "shop"}, {"creative_id", "missing"}}));
}

// Sends three design events that differ only in their fields: a null pointer, an empty object and
// an object with one entry.
TEST_F(GameAnalyticsTest, ADesignEventTakesItsFieldsOnlyWhenThereAreAny) {
    Start();
    GAInAppPurchasesAnalytics purchases(client);
    purchases.SendEnrichedDesignEvent("shop:open", nullptr);
    const JsonObject empty;
    purchases.SendEnrichedDesignEvent("shop:empty", &empty);
    const JsonObject fields{{"tab", "gems"}};
    purchases.SendEnrichedDesignEvent("shop:tab", &fields);
    const auto design = SentOf(Kind::Design);
    ASSERT_EQ(design.size(), 3u);
    // Null and empty come out the same, so a caller does not have to tell them apart.
    EXPECT_TRUE(design[0].Fields.Empty());
    EXPECT_TRUE(design[1].Fields.Empty());
    EXPECT_EQ(design[2].Fields, fields);
    EXPECT_FALSE(design[2].MergeFields);
    EXPECT_TRUE(log.Contains("GameAnalytics: shop:tab"));
}

}  // namespace
}  // namespace sdk
