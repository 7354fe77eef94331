// The provider installer base: the settings check, the provider binding, and the family hooks
// handed each feature service of the manager.

#include "sdk/analytics/AbstractAnalyticsInstaller.h"
#include "sdk/analytics/AnalyticsModule.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

class TestProvider final : public AbstractAnalyticsService {
public:
    TestProvider() : AbstractAnalyticsService("GameAnalytics") {}
    void Initialize(bool tracking) override {
        AbstractAnalyticsService::Initialize(tracking);
        InvokeOnServiceInitialized(InitializationStatus::Success);
    }
    std::vector<std::string> sent;

protected:
    void SendEventToService(const std::string& name, const EventProperties&, bool) override { sent.push_back(name); }
};

}  // namespace
}  // namespace sdk

QUORLANE_TYPE(sdk::TestProvider, sdk::IAnalytics, sdk::IInitializable);

namespace sdk {
namespace {

class TestProviderInstaller final : public AbstractAnalyticsInstaller<TestProvider> {
public:
    std::string_view InstallerName() const override { return "TestProviderInstaller"; }
    bool enabled = true;

protected:
    bool IsEnabled() const override { return enabled; }
    void InstallTutorialAnalytics(ITutorialAnalyticsService&) override {
        Quorlane::ServiceLocator().Bind<ITutorialAnalytics>().AddInstance(
            std::make_shared<testing::RecordingTutorialAnalytics>(Service()));
    }
};

class AnalyticsInstallerTest : public testing::QuorlaneFixture {};

TEST_F(AnalyticsInstallerTest, WithoutTheAnalyticsSettingsTheProviderIsLeftOut) {
    AnalyticsModuleConfiguration::Configure();
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<TestProviderInstaller>());
    Quorlane::ServiceLocator().ProcessInstallers();
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<TestProvider>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "TestProviderInstaller will not be installed! No analytics module settings!"));
}

TEST_F(AnalyticsInstallerTest, TheProviderIsBoundAndItsFamiliesReachTheFeatureServices) {
    WriteAsset(
        "Analytics", "AnalyticsSettings",
        R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
    AnalyticsModuleConfiguration::Configure();
    auto installer = std::make_shared<TestProviderInstaller>();
    Quorlane::ServiceLocator().AddInstaller(installer);
    Quorlane::Initialize();
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200));
    ASSERT_NE(installer->Service(), nullptr);
    EXPECT_EQ(Quorlane::ServiceLocator().Resolve<TestProvider>(), installer->Service());
    EXPECT_TRUE(log.Contains("[Initialization] Analytics services:  GameAnalytics"));

    Quorlane::ServiceLocator().Resolve<ITutorialAnalyticsService>()->NotifyTutorialStepCompleted("move", nullptr);
    EXPECT_TRUE(installer->Service()->IsInitialized());
    EXPECT_EQ(installer->Service()->sent, (std::vector<std::string>{"tutorial"}));
}

TEST_F(AnalyticsInstallerTest, ADisabledInstallerDoesNothing) {
    WriteAsset(
        "Analytics", "AnalyticsSettings",
        R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
    auto installer = std::make_shared<TestProviderInstaller>();
    installer->enabled = false;
    Quorlane::ServiceLocator().AddInstaller(installer);
    Quorlane::ServiceLocator().ProcessInstallers();
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<TestProvider>());
}

}  // namespace
}  // namespace sdk
