// The economy, tutorial, rating, remote-config and service-response reports, through the
// analytics module's feature services to the recording providers' families.

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsModule.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

using testing::InstallRecordingProvider;

// Calls the analytics feature services and the static EconomicsEvents entry, then compares the
// events that arrive at a recording provider by name and properties. SetUp installs the module and
// one provider, so a test only has to resolve a service with Get and report through it.
// EconomicsEvents keeps its balances and its resolved service between calls, which is why it is
// reset before the module is set up. The last fixture leaves the module out, to show what happens
// to a report that comes too early.
class FeatureTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        // Balances set by an earlier test would otherwise turn up in the spend and earn events of
        // this one.
        EconomicsEvents::Reset();
        AnalyticsModuleConfiguration::Configure();
        Quorlane::ServiceLocator().ProcessInstallers();
        // The provider's name matters: the custom parameter test masks a value for AppsFlyer and
        // expects it to arrive here.
        provider = InstallRecordingProvider("AppsFlyer");
    }
    template <Named T>
    std::shared_ptr<T> Get() {
        return Quorlane::ServiceLocator().Resolve<T>();
    }
    std::shared_ptr<testing::RecordingAnalyticsService> provider;
};

TEST_F(FeatureTest, ASuccessfulServiceResponseIsNotReported) {
    // Code 200 counts as a success, so the response leaves only an info line in the log.
    Get<IServiceResponseAnalyticsService>()->SendResponseFromService({"RemoteConfig", "fetch", 200, "ok"});
    EXPECT_TRUE(provider->sent.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "Ignore response from RemoteConfig because it was successful (code 200)"));
}

TEST_F(FeatureTest, AFailedResponseWithoutDescriptionHasNoMessage) {
    Get<IServiceResponseAnalyticsService>()->SendResponseFromService({"RemoteConfig", "", 500, ""});
    ASSERT_EQ(provider->sent.size(), 1u);
    EXPECT_EQ(provider->sent[0].name, "service_response");
    // The whole object is compared, which proves that the empty request name and description are
    // left out and not sent as empty strings.
    EXPECT_EQ(provider->sent[0].properties, (JsonObject{{"service_name", "RemoteConfig"}, {"code", 500}}));

    Get<IServiceResponseAnalyticsService>()->SendResponseFromService({"Ads", "load", 404, "not found"});
    EXPECT_EQ(provider->sent[1].properties,
              (JsonObject{{"service_name", "Ads"}, {"request_name", "load"}, {"code", 404}, {"message", "not found"}}));
}

// Needs no fixture, since the data is a plain value that uses neither the locator nor a provider.
TEST(ServiceResponseData, TextFormAndEquality) {
    ServiceResponseData a{"Ads", "load", 500, "x"};
    EXPECT_EQ(a.ToString(),
              "ServiceResponseData { ServiceName = Ads, RequestName = load, Code = 500, Description = x }");
    EXPECT_EQ(a, (ServiceResponseData{"Ads", "load", 500, "x"}));
    // Only the code differs, 501 against 500, so equality has to take it into account.
    EXPECT_NE(a, (ServiceResponseData{"Ads", "load", 501, "x"}));
}

TEST_F(FeatureTest, SpendingCarriesTheAmountTheGivenValueAndTheBalances) {
    EconomicsEvents::SetCurrenciesBalance({{"coins", 150}});
    // The two numbers are easy to swap: the first, 100, is sent as "current_value", and the
    // second, 50, as "value". The balance of 150 comes from the map set above and is not worked
    // out from either.
    EconomicsEvents::SendVirtualCurrencySpend({"coins", "soft", "shop", 100, 50, "spend"});
    ASSERT_EQ(provider->sent.size(), 1u);
    const auto& e = provider->sent[0];
    EXPECT_EQ(e.name, "virtual_currency_spend");
    EXPECT_EQ(*e.properties.Find("value"), JsonValue(50u));
    EXPECT_EQ(*e.properties.Find("current_value"), JsonValue(100));
    EXPECT_EQ(*e.properties.Find("balance"), JsonValue(JsonObject{{"coins", 150}}));
    EXPECT_EQ(*e.properties.Find("placement"), JsonValue("shop"));
}

TEST_F(FeatureTest, AnEmptyBalanceMapAddsNoBalance) {
    EconomicsEvents::SetCurrenciesBalance({{"coins", 5}});
    // Setting balances replaces the whole map and does not merge into it, so an empty map also
    // removes the 5 coins.
    EconomicsEvents::SetCurrenciesBalance({});
    EXPECT_TRUE(EconomicsEvents::GetCurrenciesBalance().empty());
    EconomicsEvents::SendVirtualCurrencyEarn({"gems", "hard", "reward", 3, 3, "earn"});
    ASSERT_EQ(provider->sent.size(), 1u);
    EXPECT_EQ(provider->sent[0].name, "virtual_currency_earn");
    // With no balances the property is missing altogether, not present as an empty object.
    EXPECT_FALSE(provider->sent[0].properties.Contains("balance"));
}

TEST_F(FeatureTest, EconomyCustomParametersNeverReplaceTheSystemOnes) {
    AnalyticsEventCustomParameters custom;
    // "value" clashes with a system parameter, so its 999 is rejected with an error and the event
    // keeps 2. "offer" has no clash and its mask covers this provider, so it goes through; one bad
    // parameter does not cost the event or the other parameters.
    custom.Set("value", 999, AnalyticsServicesMask::All).Set("offer", "pack", AnalyticsServicesMask::AppsFlyer);
    EconomicsEvents::SendVirtualCurrencySpend({"coins", "soft", "shop", 1, 2, "spend"}, &custom);
    const auto& p = provider->sent.at(0).properties;
    EXPECT_EQ(*p.Find("value"), JsonValue(2u));
    EXPECT_EQ(*p.Find("offer"), JsonValue("pack"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[EconomicsAnalytics] Custom parameter 'value' conflicts with a system parameter."));
}

TEST_F(FeatureTest, TutorialRatingAndRemoteConfigReportsHaveTheirEvents) {
    // A null pointer means no custom parameters, so the step event checked below holds nothing but
    // its step.
    Get<ITutorialAnalyticsService>()->NotifyTutorialStepCompleted("move", nullptr);
    Get<ITutorialAnalyticsService>()->NotifyTutorialStepSkipped("cut", nullptr);
    Get<IRateUsAnalyticsService>()->NotifyRateUs("level_5", "5", nullptr);
    auto remotes = Get<IRemoteConfigAnalyticsService>();
    remotes->SendRemotesRequested("firebase");
    remotes->SendRemotesResponse("firebase", JsonObject{{"k", 1}});
    remotes->SendRemotesResponseError("firebase", "timeout");
    remotes->SendRemotesUpdate("firebase", JsonObject{});
    // Seven calls give seven events in call order, and the checks by index below rely on that
    // order.
    EXPECT_EQ(provider->Names(), (std::vector<std::string>{"tutorial", "tutorial_skip", "rate_us",
                                                           "remote_config_request", "remote_config_response",
                                                           "remote_config_response_error", "remote_config_update"}));
    EXPECT_EQ(provider->sent[0].properties, (JsonObject{{"step", "move"}}));
    // The rating stays the text "5" it was passed as; it is not turned into a number.
    EXPECT_EQ(provider->sent[2].properties, (JsonObject{{"placement", "level_5"}, {"rate_result", "5"}}));
    // The received configuration is nested under "config_params", so its keys cannot collide with
    // "source".
    EXPECT_EQ(provider->sent[4].properties,
              (JsonObject{{"source", "firebase"}, {"config_params", JsonObject{{"k", 1}}}}));
    EXPECT_EQ(provider->sent[5].properties, (JsonObject{{"source", "firebase"}, {"error_type", "timeout"}}));
}

TEST_F(FeatureTest, AProviderInstalledLaterIsReachedFromThen) {
    Get<ITutorialAnalyticsService>()->NotifyTutorialStepCompleted("a", nullptr);
    // The tutorial service has already sent one event by now, so its set of receivers is not fixed
    // at first use. The new provider gets "b" alone; "a" is not replayed to it.
    auto later = InstallRecordingProvider("Firebase");
    Get<ITutorialAnalyticsService>()->NotifyTutorialStepCompleted("b", nullptr);
    EXPECT_EQ(provider->sent.size(), 2u);
    ASSERT_EQ(later->sent.size(), 1u);
    EXPECT_EQ(*later->sent[0].properties.Find("step"), JsonValue("b"));
}

// Derives from the base fixture and not from FeatureTest, whose SetUp would already have installed
// the module.
class EconomicsBeforeInstall : public testing::QuorlaneFixture {};

TEST_F(EconomicsBeforeInstall, AReportBeforeTheModuleIsDroppedAndTheNextResolvesAgain) {
    // Makes the entry forget a service found by an earlier test, so that the next report really
    // has nothing to resolve.
    EconomicsEvents::Reset();
    EconomicsEvents::SendVirtualCurrencySpend({"coins", "soft", "shop", 1, 1, "spend"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "virtual_currency_spend dropped"));

    AnalyticsModuleConfiguration::Configure();
    Quorlane::ServiceLocator().ProcessInstallers();
    auto provider = InstallRecordingProvider("AppMetrica");
    EconomicsEvents::SendVirtualCurrencySpend({"coins", "soft", "shop", 1, 1, "spend"});
    // One event and not two: the early report was dropped for good, not queued until the module
    // came up. The failed lookup was not remembered either, or this second report would be lost as
    // well.
    ASSERT_EQ(provider->sent.size(), 1u);
    // AppMetrica is a Minimal provider: the module's "paid_total" is there too.
    EXPECT_EQ(*provider->sent[0].properties.Find("paid_total"), JsonValue(0));
}

}  // namespace
}  // namespace sdk
