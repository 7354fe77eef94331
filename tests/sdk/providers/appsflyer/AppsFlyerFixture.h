#pragma once
// A fresh SDK with the analytics module, the shipped-like analytics settings and the attribution
// module configured; the stand-in SDK and the module's hub start empty.

#include "sdk/providers/appsflyer/AppsFlyerEvents.h"
#include "sdk/providers/appsflyer/AppsFlyerInstaller.h"
#include "sdk/providers/appsflyer/desktop/AppsFlyerSdk.h"

#include "sdk/analytics/AnalyticsModule.h"

#include "tests/sdk/core/SdkFixture.h"

#include <string>

namespace sdk::testing {

class AppsFlyerFixture : public QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        AppsFlyer::ResetForTests();
        AppsFlyerEvents::ResetForTests();
        WriteAsset("Analytics", "AnalyticsSettings",
                   R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": )"
                   R"({"Ios": false, "Android": )" +
                       std::string(rewardFlag ? "true" : "false") + R"(, "Web": false}})");
    }

    void TearDown() override {
        AppsFlyerEvents::ResetForTests();
        AppsFlyer::ResetForTests();
        QuorlaneFixture::TearDown();
    }

    // The analytics and attribution hooks, then the installers (the SDK's installation pass).
    void Install() {
        AnalyticsModuleConfiguration::Configure();
        AppsFlyerConfiguration::Configure();
        Quorlane::ServiceLocator().ProcessInstallers();
    }

    // The whole start-up: installation, then the modules (the provider starts).
    void Start() {
        AnalyticsModuleConfiguration::Configure();
        AppsFlyerConfiguration::Configure();
        Quorlane::Initialize();
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 300));
    }

    void WriteAppsFlyerSettings(const std::string& devKey, bool purchaseConnector = false,
                                bool initializationAnalytics = false) {
        WriteAsset("AppsFlyer", "AppsFlyerSettings",
                   R"({"DevKey": {"Ios": "", "Android": ")" + devKey + R"(", "Web": ""}, "IosAppId": "id42", )" +
                       R"("PurchaseConnector": {"Ios": false, "Android": )" + (purchaseConnector ? "true" : "false") +
                       R"(, "Web": false}, "IsInitializationAnalyticsActive": )" +
                       (initializationAnalytics ? "true" : "false") +
                       R"(, "CrossPromoClickBaseUrl": "https://click.example/", "ProductName": "Mowland"})");
    }

    std::shared_ptr<AppsFlyerAnalyticsService> Service() {
        return Quorlane::ServiceLocator().Resolve<AppsFlyerAnalyticsService>();
    }

    bool rewardFlag = false;
};

}  // namespace sdk::testing
