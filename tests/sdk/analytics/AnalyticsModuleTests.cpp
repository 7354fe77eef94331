// The analytics module in the SDK's start-up: its log lines, the providers it finds through
// IAnalytics, and their start under the start-up timing.

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsModule.h"

#include "engine/core/GameObject.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

class AnalyticsModuleTest : public testing::QuorlaneFixture {
protected:
    // Gives back false when start-up has not finished within the pump's limit of 200, so callers
    // assert on it before they resolve anything.
    bool RunStartUp() {
        Quorlane::Initialize();
        return pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200);
    }
};

// An empty provider list is a valid state: the manager still becomes initialized, tracking stays
// off, and the services line is logged with no name behind it.
TEST_F(AnalyticsModuleTest, WithNoProviderStartUpLogsTheModuleAndGoesOn) {
    AnalyticsModuleConfiguration::Configure();
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Analytics Module Initialization"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Initialization] Analytics services: "));
    auto manager = Quorlane::ServiceLocator().Resolve<IAnalyticsManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_TRUE(manager->Providers().empty());
    auto settings = Quorlane::ServiceLocator().Resolve<IAnalyticsManagerSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsTrackingEnabled());
    ASSERT_NE(settings->Parent(), nullptr);
    EXPECT_EQ(settings->Parent()->Name(), "AnalyticsManager");
}

// The event is sent before start-up has initialized the provider, so it waits in the cache and
// comes out once the provider is up. One initialize call shows that being found through IAnalytics
// does not start the provider twice.
TEST_F(AnalyticsModuleTest, ProvidersBoundUnderTheirOwnClassAreFoundAndStarted) {
    AnalyticsModuleConfiguration::Configure();
    auto provider = std::make_shared<testing::RecordingAnalyticsService>("GameAnalytics");
    // Bound under its own class only: IAnalytics falls back to every record that serves it.
    Quorlane::ServiceLocator().Bind<testing::RecordingAnalyticsService>().FromInstance(provider);
    provider->SendEvent("early", nullptr, false);
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(provider->initializeCalls, 1);
    EXPECT_TRUE(provider->IsInitialized());
    EXPECT_EQ(provider->Names(), (std::vector<std::string>{"early"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Initialization] Analytics services:  GameAnalytics"));
    auto manager = Quorlane::ServiceLocator().Resolve<IAnalyticsManager>();
    // The manager returns the very object that was bound, not another one of the same class.
    EXPECT_EQ(manager->GetService<testing::RecordingAnalyticsService>(), provider);
}

// Asking for an absent provider yields null and an error instead of a failure. The logged type
// name carries no namespace.
TEST_F(AnalyticsModuleTest, AManagerWithoutTheAskedProviderLogsIt) {
    AnalyticsModuleConfiguration::Configure();
    ASSERT_TRUE(RunStartUp());
    auto manager = Quorlane::ServiceLocator().Resolve<IAnalyticsManager>();
    EXPECT_EQ(manager->GetService<testing::RecordingAnalyticsService>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Service with type RecordingAnalyticsService is empty"));
}

// The parameter is set before either provider exists, so it has to be stored by service name and
// picked up when an event is sent. AppsFlyer lies outside the mask and its event keeps having no
// properties at all.
TEST_F(AnalyticsModuleTest, GlobalParametersSetThroughTheManagerReachTheirProviders) {
    AnalyticsModuleConfiguration::Configure();
    ASSERT_TRUE(RunStartUp());
    auto manager = Quorlane::ServiceLocator().Resolve<IAnalyticsManager>();
    manager->SetGlobalEventParameter("ab", "b", AnalyticsServicesMask::Firebase);
    auto firebase = testing::InstallRecordingProvider("Firebase");
    auto appsFlyer = testing::InstallRecordingProvider("AppsFlyer");
    firebase->SendEvent("e", nullptr, false);
    appsFlyer->SendEvent("e", nullptr, false);
    EXPECT_EQ(firebase->sent[0].properties, (JsonObject{{"ab", "b"}}));
    EXPECT_FALSE(appsFlyer->sent[0].hadProperties);
    // Removing with a wider mask than the one used for setting is fine: All covers Firebase, and
    // the next event leaves without a map again.
    manager->RemoveGlobalEventParameter("ab", AnalyticsServicesMask::All);
    firebase->SendEvent("e", nullptr, false);
    EXPECT_FALSE(firebase->sent[1].hadProperties);
}

}  // namespace
}  // namespace sdk
