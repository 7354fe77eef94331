#pragma once
// A fresh SDK with the analytics module and the publisher's provider installed from test
// settings, and what reached our desktop stand-in for the native library.

#include "sdk/providers/vantric/VantricAnalyticsInstaller.h"
#include "sdk/providers/vantric/desktop/VantricAnalyticsDesktop.h"

#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/core/json/JsonUtility.h"
#include "tests/sdk/core/SdkFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sdk::testing {

struct NativeEvent {
    std::string name;
    JsonObject properties;
};

class VantricFixture : public QuorlaneFixture {
protected:
    void WriteAnalyticsSettings() {
        WriteAsset(
            "Analytics", "AnalyticsSettings",
            R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
    }
    void WriteAdSettings() {
        WriteAsset("Advertising", "AdvertisingSettings",
                   R"({"SupportedAdModules": 7,
                       "IsRewardedInterstitialReplaceEnabled": {"Ios": true, "Android": true, "Web": true},
                       "IsRewardedDestroyOnRevenueReplaceEnabled": {"Ios": true, "Android": true, "Web": true}})");
        WriteAsset("CrossPromo", "CrossPromoSettings", R"({"SupportedAdModules": 4})");
    }
    void WriteVantricSettings(
        const std::string& json = R"({"_apiKey": {"Ios": "ios-key", "Android": "android-key", "Web": ""},
                                                          "_serverName": {"Ios": "US1", "Android": "EU2", "Web": "EU1"}})") {
        WriteAsset("VantricAnalytics", "VantricAnalyticsSettings", json);
    }

    // Registers the modules as the game does; nothing starts yet.
    void Configure() {
        AnalyticsModuleConfiguration::Configure();
        VantricAnalyticsConfiguration::Configure();
    }
    // Installs and starts the SDK; the provider is then initialized.
    void Start() {
        Quorlane::Initialize();
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 300));
        service = Quorlane::ServiceLocator().Resolve<VantricAnalyticsService>();
        ASSERT_NE(service, nullptr);
        ASSERT_NE(service->Facade(), nullptr);
    }
    void StartWithSettings() {
        WriteAnalyticsSettings();
        WriteAdSettings();
        WriteVantricSettings();
        Configure();
        Start();
    }

    VantricAnalyticsSDK::VantricAnalyticsDesktop& Native() {
        return dynamic_cast<VantricAnalyticsSDK::VantricAnalyticsDesktop&>(service->Facade()->Platform());
    }
    // The events the library got, oldest first, with their properties read back.
    std::vector<NativeEvent> Events() {
        std::vector<NativeEvent> events;
        for (const auto& call : Native().Calls()) {
            if (call.Method != "logEvent" || call.Arguments.size() < 3) continue;
            auto parsed = JsonUtility::Deserialize(call.Arguments[2]);
            const JsonObject* object = parsed ? parsed->As<JsonObject>() : nullptr;
            events.push_back({call.Arguments[1], object ? *object : JsonObject{}});
        }
        return events;
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Events()) names.push_back(e.name);
        return names;
    }
    // The latest event of that name; fails the test when there is none.
    JsonObject Last(const std::string& name) {
        const auto events = Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return it->properties;
        ADD_FAILURE() << name << " was not sent";
        return {};
    }
    bool Sent(const std::string& name) {
        for (const auto& e : Events())
            if (e.name == name) return true;
        return false;
    }

    std::shared_ptr<VantricAnalyticsService> service;
};

}  // namespace sdk::testing
