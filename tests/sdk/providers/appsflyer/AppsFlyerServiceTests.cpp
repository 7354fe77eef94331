// The provider service: installation initialises the stand-in SDK with the consent inputs, the
// start starts it, events reach it as text maps (cached until then), and the user id is watched.

#include "sdk/providers/appsflyer/AppsFlyerAnalyticsService.h"
#include "sdk/providers/appsflyer/AppsFlyerListener.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"

#include "tests/sdk/providers/appsflyer/AppsFlyerFixture.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

using Fixture = testing::AppsFlyerFixture;

TEST_F(Fixture, InstallationInitialisesTheSdkWithTheDevKeyAndNoConsentManagerMeansNotSubjectToGdpr) {
    WriteAppsFlyerSettings("secret-key-123");
    Install();
    const auto& record = AppsFlyer::Record();
    EXPECT_EQ(record.initCalls, 1);
    EXPECT_EQ(record.devKey, "secret-key-123");
    EXPECT_EQ(record.appId, "id42");
    EXPECT_EQ(record.startCalls, 0);
    EXPECT_FALSE(record.tcfDataCollection);
    ASSERT_TRUE(record.consent.has_value());
    EXPECT_FALSE(record.consent->subjectToGdpr);
    EXPECT_FALSE(record.consent->dataUsage.has_value());
    EXPECT_FALSE(record.consent->adsPersonalization.has_value());
    EXPECT_FALSE(record.consent->adStorage.has_value());
    EXPECT_NE(AppsFlyer::CallbackObject(), nullptr);
    EXPECT_TRUE(log.Contains("[AppsFlyer] PreInitialize AppsFlyer"));
    EXPECT_TRUE(log.Contains("MainAppsFlyerModule install"));
    // The key is a secret.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("secret-key-123"), std::string::npos) << line.text;
}

TEST_F(Fixture, EventsWaitUntilTheStartThenLeaveAsTextMaps) {
    Install();
    Service()->SendEvent("early", MakeProperties({{"n", 1.5}, {"none", nullptr}, {"flag", true}}), false);
    EXPECT_TRUE(AppsFlyer::Record().events.empty());
    Service()->Initialize(false);
    ASSERT_EQ(AppsFlyer::Record().startCalls, 1);
    ASSERT_EQ(AppsFlyer::Record().events.size(), 1u);
    const auto& event = AppsFlyer::Record().events[0];
    EXPECT_EQ(event.name, "early");
    EXPECT_EQ(event.values, (std::map<std::string, std::string>{{"flag", "True"}, {"n", "1.5"}, {"none", ""}}));
    Service()->SendEvent("later", nullptr, false);
    ASSERT_EQ(AppsFlyer::Record().events.size(), 2u);
    EXPECT_TRUE(AppsFlyer::Record().events[1].values.empty());
}

TEST_F(Fixture, TheStartedProviderIsOneOfTheAnalyticsProviders) {
    Start();
    EXPECT_TRUE(log.Contains("[Initialization] Analytics services:  AppsFlyer"));
    EXPECT_EQ(AppsFlyer::Record().startCalls, 1);
    EXPECT_TRUE(Service()->IsInitialized());
    EXPECT_TRUE(log.Contains("[AppsFlyer] Initialize AppsFlyer (StartSdk)"));
}

}  // namespace
}  // namespace sdk
