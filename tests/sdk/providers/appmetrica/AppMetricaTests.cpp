// The AppMetrica provider over our desktop client: activation, what each event family sends and
// flushes, the purchase mask and its saved override, and events held until activation.

#include "sdk/providers/appmetrica/AppMetricaInstaller.h"
#include "sdk/providers/appmetrica/AppMetricaSettings.h"
#include "sdk/providers/appmetrica/desktop/DesktopAppMetricaClient.h"

#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/DeepLinkAnalytics.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "sdk/analytics/RateUsAnalytics.h"
#include "sdk/analytics/TutorialAnalytics.h"
#include "sdk/core/json/JsonUtility.h"
#include "sdk/core/logging/LogLevel.h"
#include "sdk/core/logging/LoggingSettings.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {
namespace {

// Runs the AppMetrica provider end to end and reads the result back from a
// DesktopAppMetricaClient, which keeps the config, the events and the flush count in memory. A
// test writes its settings and saved preferences first, then calls Start, which binds that client,
// configures the modules and pumps until the SDK is initialized. Reports then go in through the
// service, the event facades or the resolved analytics services, and the client shows what came
// out. The facades are static and outlive a test, so they are reset on both sides of each one.
class AppMetricaTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        // The base set-up comes first and its tear-down last, so the resets and asset writes in
        // between happen while the base fixture is in place.
        QuorlaneFixture::SetUp();
        CommonEvents::Reset();
        PurchaseEvents::Reset();
        WriteAsset(
            "Analytics", "AnalyticsSettings",
            R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
        WriteAsset(
            "Advertising", "AdvertisingSettings",
            R"({"SupportedAdModules": 7, "IsRewardedInterstitialReplaceEnabled": {"Ios": true, "Android": true, "Web": true},
                       "IsRewardedDestroyOnRevenueReplaceEnabled": {"Ios": true, "Android": true, "Web": true}})");
    }
    void TearDown() override {
        CommonEvents::Reset();
        PurchaseEvents::Reset();
        QuorlaneFixture::TearDown();
    }

    // The key is pasted into the JSON as it is, so it must hold no quotes or backslashes. A test
    // that doesn't call this runs on the default settings, under which all three purchase events
    // pass.
    void WriteSettings(const std::string& key, int mask) {
        WriteAsset("AppMetrica", "AppMetricaSettings",
                   R"({"_appMetricaApiKey": ")" + key +
                       R"(", "_isAdRevenueSendingEnabled": false, "_purchasesEventsMask": )" + std::to_string(mask) +
                       "}");
    }

    // The module and AppMetrica configured, our client bound first so the test reads it.
    void Configure() {
        Quorlane::ServiceLocator().Bind<IAppMetricaClient>().FromInstance(client);
        AnalyticsModuleConfiguration::Configure();
        AppMetricaAnalyticsConfiguration::Configure();
    }
    // ASSERT_TRUE in a helper leaves only the helper, not the test that called it, which is why
    // tests check IsActivated again afterwards. The limit of 200 makes an initialization that
    // never finishes fail here instead of hanging the run.
    void Start() {
        Configure();
        Quorlane::Initialize();
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200));
    }
    // Gives null when the provider was not installed.
    // WithoutTheAnalyticsSettingsNothingIsInstalled relies on that.
    std::shared_ptr<AppMetricaAnalyticsService> Service() {
        return Quorlane::ServiceLocator().Resolve<AppMetricaAnalyticsService>();
    }
    // No global parameters: what is sent is only what the report itself holds.
    void ClearGlobalParameters() {
        // Without this step even a report with null properties carries JSON, because the
        // registered global parameters are added to it. With no registry bound there is nothing to
        // clear.
        if (auto registry = Quorlane::ServiceLocator().Resolve<IAnalyticsGlobalParametersRegistry>())
            registry->Clear(AnalyticsServicesMask::All);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : client->Events()) names.push_back(e.name);
        return names;
    }

    // gtest builds a new fixture object for each test, so the recorded events and the flush count
    // start from zero every time.
    std::shared_ptr<DesktopAppMetricaClient> client = std::make_shared<DesktopAppMetricaClient>();
};

TEST_F(AppMetricaTest, ActivatesTheClientWithTheKeyAndReportsSuccess) {
    WriteSettings("app-key-123", 7);
    Start();
    ASSERT_TRUE(client->IsActivated());
    EXPECT_EQ(client->Config()->ApiKey, "app-key-123");
    EXPECT_TRUE(Service()->IsInitialized());
    EXPECT_TRUE(log.Contains("Initialize AppMetrica"));
    // The match is on the exact text, including the two spaces after the colon.
    EXPECT_TRUE(log.Contains("[Initialization] Analytics services:  AppMetrica"));
    // Activation is logged, but the API key itself must stay out of the log.
    EXPECT_FALSE(log.Contains("app-key-123"));
}

struct LogsCase {
    const char* name;
    LogLevel level;
    bool logs;
};

class AppMetricaLogsTest : public AppMetricaTest, public ::testing::WithParamInterface<LogsCase> {};

TEST_P(AppMetricaLogsTest, TheClientLogsOnlyWhenTheSdkLogsInfo) {
    // The level has to be in place before Start, because the config checked below is the one the
    // client was activated with.
    LoggingSettings::Instance().SetOverridenLogLevel(&prefs, GetParam().level);
    Start();
    ASSERT_TRUE(client->IsActivated());
    EXPECT_EQ(client->Config()->Logs, GetParam().logs);
}

INSTANTIATE_TEST_SUITE_P(Levels, AppMetricaLogsTest,
                         ::testing::Values(LogsCase{"info", LogLevel::Info, true},
                                           LogsCase{"none", LogLevel::None, false},
                                           LogsCase{"error", LogLevel::Error, false}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(AppMetricaTest, PropertiesTravelAsOneJsonTextAndAnEmptyMapAsTheNameAlone) {
    Start();
    ClearGlobalParameters();
    auto service = Service();
    service->SendEvent("with_map", MakeProperties({{"level_number", 3}, {"status", "money_success"}}), false);
    service->SendEvent("empty_map", MakeProperties(), false);
    service->SendEvent("no_map", nullptr, false);
    ASSERT_EQ(client->Events().size(), 3u);
    // The expected text comes from the serializer instead of being typed out, so the test fixes
    // the content and not the spacing or number format.
    EXPECT_EQ(client->Events()[0].json,
              JsonUtility::Serialize(JsonValue(JsonObject{{"level_number", 3}, {"status", "money_success"}})));
    // An empty map and a null one end up the same: no JSON at all, not an empty object.
    EXPECT_EQ(client->Events()[1].json, std::nullopt);
    EXPECT_EQ(client->Events()[2].json, std::nullopt);
    // The third argument of SendEvent was false in all three calls, so the events were recorded
    // without asking for a flush.
    EXPECT_EQ(client->Flushes(), 0);
    EXPECT_TRUE(log.Contains("AppMetrica: empty_map"));
}

TEST_F(AppMetricaTest, GlobalParametersOfAppMetricaAreAttached) {
    Start();
    Service()->SendEvent("buy_upgrade", nullptr, false);
    ASSERT_EQ(client->Events().size(), 1u);
    // The event was sent with null properties, yet it has JSON: the global parameter alone makes
    // up the map, here paid_total with 0.
    EXPECT_EQ(client->Events()[0].json, JsonUtility::Serialize(JsonValue(JsonObject{{"paid_total", 0}})));
}

TEST_F(AppMetricaTest, AForcedEventIsFlushedAtOnce) {
    Start();
    Service()->SendEvent("urgent", nullptr, true);
    // Passing true as the third argument costs exactly one flush, and that flush leaves nothing
    // waiting in the buffer.
    EXPECT_EQ(client->Flushes(), 1);
    EXPECT_EQ(client->Buffered(), 0);
    EXPECT_TRUE(log.Contains("AppMetrica ForceSendEvents"));
}

// One report of a family; what AppMetrica receives and how many flushes it asks.
struct FamilyCase {
    const char* name;
    // Held as a function because the table is built before any fixture exists. The test calls it
    // once the SDK has started.
    std::function<void()> report;
    std::optional<std::string> sent;  // none: nothing reaches AppMetrica
    // Counted as the difference made by this one report, not as the client's total.
    int flushes;
};

MediationAdActionParams AdParams(AdType type) {
    MediationAdActionParams p;
    p.AdType = type;
    p.MediationName = "desktop";
    p.Placement = "main";
    return p;
}

PurchaseAnalyticsParams Purchase() {
    return PurchaseAnalyticsParams("manual", "google_play", "client", "shop", "com.mowland.gems1", "Gems1", "USD",
                                   0.99f, 0.99f);
}

// Looked up at each call, since the table below only stores lambdas and the service can be
// resolved only after Start.
std::shared_ptr<IMediationAnalyticsService> Mediation() {
    return Quorlane::ServiceLocator().Resolve<IMediationAnalyticsService>();
}

// Three outcomes are covered. Level events and the impression and try-show events of interstitial
// and rewarded ads are sent and flushed. Purchases, the tutorial step, the rating and the
// AppsFlyer deep link are sent but left unflushed. Screens, game ready, store and offer shows, the
// banner impression and the other ad actions listed send nothing. A new row needs the event name
// and the flush count together, since the test checks both.
const FamilyCase familyCases[] = {
    {"level start", [] { CommonEvents::NotifyLevelStart(LevelAnalyticsParams(2, "world_1_level_2")); },
     "game_start_level", 1},
    {"level continue", [] { CommonEvents::NotifyLevelContinue(LevelAnalyticsParams(2, "world_1_level_2")); },
     "game_continue_level", 1},
    {"level complete",
     [] { CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(2, "world_1_level_2").WithTime(30), true); },
     "game_complete_level", 1},
    {"level leave", [] { CommonEvents::NotifyLevelLeave(LevelAnalyticsParams(2, "world_1_level_2")); },
     "game_leave_level", 1},
    {"game ready", [] { CommonEvents::NotifyGameReady(); }, std::nullopt, 0},
    {"screen show", [] { CommonEvents::SendScreenShow("shop", 2); }, std::nullopt, 0},
    {"screen action", [] { CommonEvents::SendScreenAction("shop", "close", 2); }, std::nullopt, 0},
    {"interstitial impression", [] { Mediation()->SendAdImpressionReceived(AdParams(AdType::Interstitial)); },
     "ad_inter_ilrd", 1},
    {"interstitial try show", [] { Mediation()->SendAdTryShow(AdParams(AdType::Interstitial)); }, "ad_inter_try_show",
     1},
    {"interstitial click", [] { Mediation()->SendAdClicked(AdParams(AdType::Interstitial)); }, std::nullopt, 0},
    {"interstitial show", [] { Mediation()->SendAdShow(AdParams(AdType::Interstitial)); }, std::nullopt, 0},
    {"interstitial closed", [] { Mediation()->SendAdClosed(AdParams(AdType::Interstitial)); }, std::nullopt, 0},
    {"rewarded impression", [] { Mediation()->SendAdImpressionReceived(AdParams(AdType::RewardedVideo)); },
     "ad_reward_ilrd", 1},
    {"rewarded try show", [] { Mediation()->SendAdTryShow(AdParams(AdType::RewardedVideo)); }, "ad_reward_try_show", 1},
    {"rewarded requested", [] { Mediation()->SendAdRequested(AdParams(AdType::RewardedVideo)); }, std::nullopt, 0},
    {"rewarded fully watched", [] { Mediation()->SendAdFullyWatched(AdParams(AdType::RewardedVideo)); }, std::nullopt,
     0},
    {"banner impression", [] { Mediation()->SendAdImpressionReceived(AdParams(AdType::Banner)); }, std::nullopt, 0},
    {"store show", [] { PurchaseEvents::LogStoreShow("manual"); }, std::nullopt, 0},
    {"offer show", [] { PurchaseEvents::LogOfferShow(Purchase().WithCategory("offer")); }, std::nullopt, 0},
    {"purchase click", [] { PurchaseEvents::LogPurchaseInit(Purchase()); }, "iap_buy_click", 0},
    {"purchase success", [] { PurchaseEvents::LogPurchaseSuccess(Purchase()); }, "iap_buy_ok", 0},
    {"purchase error", [] { PurchaseEvents::LogPurchaseError(Purchase().WithError("declined")); }, "iap_buy_error", 0},
    {"tutorial step", [] { CommonEvents::NotifyTutorialStepCompleted("move"); }, "tutorial", 0},
    {"rate us", [] { CommonEvents::NotifyRateUs("level", "5"); }, "rate_us", 0},
    {"appsflyer deep link",
     [] {
         // The source name decides whether a deep link is sent: this one passes, while the same
         // map from "Engine" in the next row is dropped.
         Quorlane::ServiceLocator().Resolve<IDeepLinkAnalyticsService>()->SendDeepLinkReceived(
             "AppsFlyer", JsonObject{{"deep_link_value", "island"}});
     },
     "appsflyer_deeplink_received", 0},
    {"other deep link",
     [] {
         Quorlane::ServiceLocator().Resolve<IDeepLinkAnalyticsService>()->SendDeepLinkReceived(
             "Engine", JsonObject{{"deep_link_value", "island"}});
     },
     std::nullopt, 0},
};

class AppMetricaFamilyTest : public AppMetricaTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(AppMetricaFamilyTest, SendsAndFlushesAsItsFamilySays) {
    Start();
    // Both baselines are taken after Start, so that anything sent or flushed during start-up is
    // not counted as part of the report.
    const std::size_t before = client->Events().size();
    const int flushesBefore = client->Flushes();
    GetParam().report();
    std::vector<std::string> sent;
    for (std::size_t i = before; i < client->Events().size(); ++i) sent.push_back(client->Events()[i].name);
    if (GetParam().sent) {
        // Comparing whole lists also catches a report that sends its event twice or sends a second
        // one beside it.
        EXPECT_EQ(sent, std::vector<std::string>{*GetParam().sent});
    } else {
        // The streamed message is evaluated only when the expectation fails, that is when the list
        // has an element, so front() is never called on an empty list.
        EXPECT_TRUE(sent.empty()) << sent.front();
    }
    EXPECT_EQ(client->Flushes() - flushesBefore, GetParam().flushes);
    // The buffer is checked only for families that flush. For the others the event just sent may
    // rightly still be waiting there.
    if (GetParam().flushes > 0) {
        EXPECT_EQ(client->Buffered(), 0);
    }
}

// gtest allows only letters, digits and underscores in these test names, and the case names
// contain spaces, so they go through CaseName first.
INSTANTIATE_TEST_SUITE_P(Reports, AppMetricaFamilyTest, ::testing::ValuesIn(familyCases),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(AppMetricaTest, TheDeepLinkMapBecomesTheProperties) {
    Start();
    ClearGlobalParameters();
    // The source is in capitals here and "AppsFlyer" in the table, and both are accepted, so
    // letter case does not matter. The global parameters were cleared so that the JSON equals the
    // deep link map alone.
    Quorlane::ServiceLocator().Resolve<IDeepLinkAnalyticsService>()->SendDeepLinkReceived(
        "APPSFLYER", JsonObject{{"deep_link_value", "island"}});
    ASSERT_EQ(Names(), std::vector<std::string>{"appsflyer_deeplink_received"});
    EXPECT_EQ(client->Events()[0].json, JsonUtility::Serialize(JsonValue(JsonObject{{"deep_link_value", "island"}})));
}

// Which purchase events pass: the saved override wins over the asset's mask.
struct MaskCase {
    const char* name;
    // Empty means that no AppMetrica asset is written, so the default mask applies.
    std::optional<int> assetMask;
    // Empty means that no key is stored. That differs from a stored 0, which is an override that
    // lets nothing through.
    std::optional<int> storedOverride;
    std::vector<std::string> sent;
};

class AppMetricaMaskTest : public AppMetricaTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(AppMetricaMaskTest, OnlyThePurchaseEventsOfTheEffectiveMaskPass) {
    if (GetParam().assetMask) WriteSettings("", *GetParam().assetMask);
    if (GetParam().storedOverride)
        prefs.SetInt(AppMetricaPurchaseEventsMaskPlayerPrefs::Key, *GetParam().storedOverride);
    Start();
    PurchaseEvents::LogPurchaseInit(Purchase());
    PurchaseEvents::LogPurchaseSuccess(Purchase());
    PurchaseEvents::LogPurchaseError(Purchase().WithError("declined"));
    // The three reports are made in the same order each time, so the names left over show directly
    // which flags passed: 1 for the click, 2 for success, 4 for the error.
    EXPECT_EQ(Names(), GetParam().sent);
}

// The override replaces the asset's mask and is not combined with it. With asset 1 and override 4
// only iap_buy_error passes, where a union of 5 would have let iap_buy_click through too. With
// asset 7 and override 0 nothing passes, so a stored 0 counts as a value and not as absent.
INSTANTIATE_TEST_SUITE_P(
    Masks, AppMetricaMaskTest,
    ::testing::Values(MaskCase{"default", std::nullopt, std::nullopt, {"iap_buy_click", "iap_buy_ok", "iap_buy_error"}},
                      MaskCase{"override success only", std::nullopt, 2, {"iap_buy_ok"}},
                      MaskCase{"override wins over asset", 1, 4, {"iap_buy_error"}},
                      MaskCase{"asset click only", 1, std::nullopt, {"iap_buy_click"}},
                      MaskCase{"override none", 7, 0, {}}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(AppMetricaTest, TheOverrideIsSavedReadAndCleared) {
    // Starts as Click so that the next two checks prove something: a failed read does not leave
    // the argument alone but sets it to None.
    PurchaseEventsMask mask = PurchaseEventsMask::Click;
    EXPECT_FALSE(AppMetricaPurchaseEventsMaskPlayerPrefs::TryGetOverride(mask));
    EXPECT_EQ(mask, PurchaseEventsMask::None);
    EXPECT_TRUE(AppMetricaSettings::Instance().IsEventEnabled(PurchaseEventsMask::Click | PurchaseEventsMask::Failed));

    AppMetricaPurchaseEventsMaskPlayerPrefs::SaveOverride(PurchaseEventsMask::Success);
    // The fallback of -1 is no valid mask, so it would show at once that nothing had been stored.
    EXPECT_EQ(prefs.GetInt(AppMetricaPurchaseEventsMaskPlayerPrefs::Key, -1), 2);
    ASSERT_TRUE(AppMetricaPurchaseEventsMaskPlayerPrefs::TryGetOverride(mask));
    EXPECT_EQ(mask, PurchaseEventsMask::Success);
    EXPECT_EQ(AppMetricaSettings::Instance().EffectivePurchaseEventsMask(), PurchaseEventsMask::Success);
    // Saving an override leaves the asset's own mask as it was. Only the effective mask changes.
    EXPECT_EQ(AppMetricaSettings::Instance().PurchaseEventsMask(),
              PurchaseEventsMask::Click | PurchaseEventsMask::Success | PurchaseEventsMask::Failed);
    EXPECT_TRUE(AppMetricaSettings::Instance().IsEventEnabled(PurchaseEventsMask::Success));
    // All the flags asked for must be enabled, not just one of them: Success with Click is 3, the
    // effective mask is 2, so the answer is false.
    EXPECT_FALSE(
        AppMetricaSettings::Instance().IsEventEnabled(PurchaseEventsMask::Success | PurchaseEventsMask::Click));

    // Clearing removes the key instead of writing 0, because a stored 0 would go on blocking every
    // purchase event.
    AppMetricaPurchaseEventsMaskPlayerPrefs::ClearOverride();
    EXPECT_FALSE(prefs.HasKey(AppMetricaPurchaseEventsMaskPlayerPrefs::Key));
    AppMetricaPurchaseEventsMaskPlayerPrefs::ClearOverride();  // nothing stored: nothing happens
    EXPECT_FALSE(AppMetricaPurchaseEventsMaskPlayerPrefs::TryGetOverride(mask));
}

TEST_F(AppMetricaTest, EventsBeforeActivationAreReportedAfterItInTheirOrder) {
    Configure();
    // Running the installers alone makes the service resolvable while the client stays inactive,
    // which is the gap this test needs. Start would close it at once.
    Quorlane::ServiceLocator().ProcessInstallers();
    auto service = Service();
    ASSERT_NE(service, nullptr);
    service->SendEvent("first", nullptr, false);
    service->SendEvent("second", MakeProperties({{"n", 2}}), false);
    // The client has seen nothing yet, so the two events are being held on the provider's side.
    EXPECT_TRUE(client->Events().empty());
    EXPECT_FALSE(client->IsActivated());

    Quorlane::Initialize();
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200));
    ASSERT_TRUE(client->IsActivated());
    std::vector<std::string> names = Names();
    // The device profile the user service sends before the providers start comes along too.
    names.erase(std::remove(names.begin(), names.end(), "application_start"), names.end());
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AppMetricaTest, WithoutTheAnalyticsSettingsNothingIsInstalled) {
    WriteAsset("Analytics", "Other", "{}");
    // SetUp has already written this file, so it is deleted and the settings are reset before
    // Start. Start-up then runs without it.
    std::filesystem::remove(std::filesystem::path(AssetsRoot()) / "sdk" / "Analytics" / "AnalyticsSettings.json");
    SettingsAssets::ResetAll();
    Start();
    // Start has still succeeded: without these settings initialization completes, but the provider
    // is not installed and the bound client is never activated.
    EXPECT_EQ(Service(), nullptr);
    EXPECT_FALSE(client->IsActivated());
}

}  // namespace
}  // namespace sdk
