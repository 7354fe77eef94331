// The publisher's analytics provider as the SDK starts it: the library's configuration order,
// the settings and their fallbacks, the cache until the provider has started, forced flushes,
// the remote filter and the A/B properties.

#include "tests/sdk/providers/vantric/VantricFixture.h"

#include "sdk/analytics/AbTestsAnalytics.h"
#include "sdk/analytics/AnalyticsFilter.h"
#include "sdk/analytics/TutorialAnalytics.h"
#include "sdk/core/logging/LoggingSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sdk {
namespace {

using Args = std::vector<std::string>;

// Checks the provider from the outside: a test starts it through the fixture, or deliberately
// leaves it unstarted, then compares the calls recorded on the native side with the names,
// arguments and order expected. The first entry in a recorded argument list is the instance name,
// so the values under test come after it. Results that make no native call of their own, such as
// fallbacks, blocked events and echoes, are read from the captured log. The cache and the facade
// show on which side of the start the service is.
class VantricServiceTest : public testing::VantricFixture {};

TEST_F(VantricServiceTest, TheLibraryIsNamedLoggedServedCoppaFreeAndThenInitWithTheAndroidKey) {
    StartWithSettings();
    const std::vector<std::string> configuration{"setLibraryName",          "setDebug",          "setServer",
                                                 "disableCoppaControl",     "getLibraryVersion", "init",
                                                 "enableForegroundTracking"};
    auto methods = Native().Methods();
    // Cuts the record to the seven start-up calls, so whatever follows enableForegroundTracking
    // cannot disturb the order check. If fewer were recorded, resize pads with empty strings and
    // the comparison still fails.
    methods.resize(configuration.size());
    EXPECT_EQ(methods, configuration);
    EXPECT_EQ(Native().Last("setServer")->Arguments, (Args{"$default_instance", "EU2"}));
    EXPECT_EQ(Native().Last("init")->Arguments, (Args{"$default_instance", "android-key"}));
    EXPECT_EQ(Native().Last("setDebug")->Arguments, (Args{"$default_instance", "true"}))
        << "the SDK logs at Info in a debug build, so the library logs too";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Quorlane:I: Initialize VantricAnalytics"));
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(service->Priority(), 10);
    EXPECT_EQ(service->ServiceName(), "VantricAnalytics");
}

TEST_F(VantricServiceTest, TheLibrarysLogFollowsTheSdksLevel) {
    // The override has to be in place before the SDK is configured and created, because the
    // provider derives the library's debug flag from the SDK's level while it starts.
    LoggingSettings::Instance().SetOverridenLogLevel(&prefs, LogLevel::Error);
    ConfigureSdk();
    Quorlane::Instance();
    StartWithSettings();
    EXPECT_EQ(Native().Last("setDebug")->Arguments, (Args{"$default_instance", "false"}));
    EXPECT_FALSE(service->Facade()->IsLogEnabled());
}

TEST_F(VantricServiceTest, TheApiKeyNeverReachesTheLog) {
    // Debug is opened for the start alone, so the more detailed messages are searched for the key
    // too. The level is put back before the assertions because it is set on engine::Log as a
    // whole, not on this test.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    StartWithSettings();
    engine::Log::SetLevel(engine::LogLevel::Info);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("android-key"), std::string::npos) << line.text;
}

TEST_F(VantricServiceTest, WithoutItsSettingsAssetTheProviderStartsOnTheDefaultsAndSaysSo) {
    // Leaving out WriteVantricSettings is what makes the provider's own asset missing; the general
    // analytics settings are still needed for the start.
    WriteAnalyticsSettings();
    Configure();
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[VantricAnalytics] No VantricAnalyticsSettings asset; using the default settings"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[VantricAnalytics] No API key is set for this platform"));
    EXPECT_EQ(Native().Last("setServer")->Arguments, (Args{"$default_instance", "EU1"}));
    EXPECT_EQ(Native().Last("init")->Arguments, (Args{"$default_instance", ""}));
    EXPECT_TRUE(service->IsInitialized()) << "the library reports nothing back; the start counts as a success";
}

TEST_F(VantricServiceTest, ABadSettingsAssetIsNamedAndTheDefaultsStand) {
    WriteAnalyticsSettings();
    // The key is a plain string here instead of one value per platform. What the test expects
    // afterwards is the same as with no asset at all: EU1, not the EU9 written for Android.
    WriteVantricSettings(
        R"({"_apiKey": "not-per-platform", "_serverName": {"Ios": "US1", "Android": "EU9", "Web": ""}})");
    Configure();
    Start();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "VantricAnalyticsSettings.json has errors; using the default values"));
    EXPECT_EQ(Native().Last("setServer")->Arguments, (Args{"$default_instance", "EU1"}))
        << "a bad asset never half-applies";
    EXPECT_EQ(Native().Last("init")->Arguments, (Args{"$default_instance", ""}));
}

TEST_F(VantricServiceTest, EventsWaitInTheCacheUntilTheProviderHasStarted) {
    WriteAnalyticsSettings();
    WriteVantricSettings();
    Configure();
    // Running the installers alone makes the service resolvable without starting the SDK, which
    // opens the gap between creation and start that this test needs.
    Quorlane::ServiceLocator().ProcessInstallers();
    auto early = Quorlane::ServiceLocator().Resolve<VantricAnalyticsService>();
    ASSERT_NE(early, nullptr);
    Quorlane::ServiceLocator().Resolve<ITutorialAnalyticsService>()->NotifyTutorialStepCompleted("move", nullptr);
    // Without a facade there is nothing to hand the event to, so it can only be held; the count of
    // 1 shows that it was kept rather than dropped.
    EXPECT_EQ(early->Facade(), nullptr);
    EXPECT_EQ(early->CachedEventCount(), 1u);

    Start();
    // It must be the same object: had the start built a second service, the event cached in the
    // first would never be sent.
    EXPECT_EQ(service, early);
    EXPECT_EQ(service->CachedEventCount(), 0u);
    const auto methods = Native().Methods();
    // This is the last start-up call, so an event found after it also came after init. If logEvent
    // were missing, find would return end() and the order check would still pass, which is why
    // Sent is asserted as well.
    const auto init = std::find(methods.begin(), methods.end(), "enableForegroundTracking");
    const auto event = std::find(methods.begin(), methods.end(), "logEvent");
    EXPECT_LT(init, event) << "nothing reaches the library before it is initialized";
    EXPECT_TRUE(Sent("tutorial"));
}

TEST_F(VantricServiceTest, AForcedEventIsFlushedAtOnceAndEveryEventIsEchoed) {
    StartWithSettings();
    // Drops the start-up calls and messages, so the method lists below can be compared in full.
    Native().Clear();
    log.Clear();
    service->SendEvent("plain_one", MakeProperties({{"a", 1}}), nullptr, false);
    EXPECT_EQ(Native().Methods(), std::vector<std::string>{"logEvent"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VantricAnalytics: plain_one: {\"a\":1,\"paid_total\":0}"));
    EXPECT_FALSE(log.Contains("VantricAnalytics: Force Send Events"));

    // Null properties still produce a JSON object, since paid_total is added to whatever the
    // caller gave. The forced flag adds one forceSendEvents right after the event's own logEvent.
    service->SendEvent("forced_one", nullptr, nullptr, true);
    EXPECT_EQ(Native().Methods(), (std::vector<std::string>{"logEvent", "logEvent", "forceSendEvents"}));
    EXPECT_EQ(Native().Last("logEvent")->Arguments, (Args{"$default_instance", "forced_one", R"({"paid_total":0})"}))
        << "the provider is one of the Minimal ones, which get the paid total";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Quorlane:I: VantricAnalytics: Force Send Events"));
}

// Rejects a single name and lets others through; both methods must agree on that name.
class BlockList final : public IEventFilter {
public:
    bool CanSendEvent(std::string_view name) const override { return name != "blocked_one"; }
    std::vector<std::string> GetBlockedEvents() const override { return {"blocked_one"}; }
};

TEST_F(VantricServiceTest, TheProvidersRemoteFilterHoldsItsEventsBack) {
    StartWithSettings();
    // The filter is registered under the provider's service name and after the start, yet it takes
    // effect, so it has to be consulted when an event is sent and not fixed at start-up.
    Quorlane::ServiceLocator().Resolve<IAnalyticsFilter>()->SetFilterForService("VantricAnalytics",
                                                                                std::make_shared<BlockList>());
    service->SendEvent("blocked_one", nullptr, nullptr, false);
    service->SendEvent("passed_one", nullptr, nullptr, false);
    EXPECT_FALSE(Sent("blocked_one"));
    EXPECT_TRUE(Sent("passed_one"));
    EXPECT_TRUE(log.Contains("VantricAnalytics : blocked_one was blocked by filter"));
}

TEST_F(VantricServiceTest, AbGroupsReachTheLibraryTaggedWithTheirRemoteService) {
    StartWithSettings();
    auto ab = Quorlane::ServiceLocator().Resolve<IAbTestsAnalyticsService>();
    // The remote service's tag travels as its own argument, and the groups as one JSON object in
    // the order given: price_test stays ahead of hud_test.
    ab->SetAbProperties("FBS", JsonObject{{"price_test", "b"}, {"hud_test", "a"}});
    EXPECT_EQ(Native().Last("setAbProperties")->Arguments,
              (Args{"$default_instance", "FBS", R"({"price_test":"b","hud_test":"a"})"}));
    // Removing a single group reaches the library as clearAbProperties. The check covers the
    // presence of that call, not its arguments.
    ab->RemoveAbProperties({"price_test"});
    EXPECT_TRUE(Native().Last("clearAbProperties").has_value());
}

TEST_F(VantricServiceTest, BeforeItStartsTheProvidersOwnCallsDoNothing) {
    // Built directly instead of resolved and started, so it has no facade, and the calls below
    // must cope with that. The missing log message shows that ForceSendEvents gives up before it
    // reports a flush.
    VantricAnalyticsService fresh;
    fresh.SetAppsFlyerId("af");
    fresh.SetGameLevelNumber(4, 1);
    fresh.SetMinTimeBetweenSessionsMillis(10);
    fresh.ForceSendEvents();
    fresh.SetAbProperties("FBS", {});
    fresh.RemoveAbProperties({});
    EXPECT_EQ(fresh.Facade(), nullptr);
    EXPECT_FALSE(log.Contains("Force Send Events"));
}

TEST_F(VantricServiceTest, ItsOwnCallsReachTheLibraryOnceStarted) {
    StartWithSettings();
    service->SetAppsFlyerId("af-7");
    // Recorded arguments are strings, so the number is compared as the text 60000.
    service->SetMinTimeBetweenSessionsMillis(60000);
    EXPECT_EQ(Native().Last("setAppsFlyerId")->Arguments, (Args{"$default_instance", "af-7"}));
    EXPECT_EQ(Native().Last("setMinTimeBetweenSessionsMillis")->Arguments, (Args{"$default_instance", "60000"}));
}

}  // namespace
}  // namespace sdk
