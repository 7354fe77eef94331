#pragma once
// The SDK with the analytics module and the Firebase provider on a frame pump: the consent
// strings come from the fixture's key-value store, and the crash-reporting client is our desktop
// stand-in. A test may bind its own Firebase client before starting.

#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/providers/firebase/FirebaseInstaller.h"
#include "sdk/providers/firebase/FirebaseUtility.h"
#include "sdk/providers/firebase/desktop/DesktopFirebase.h"

#include "sdk/core/app/IAppUtility.h"
#include "sdk/services/consent/ConsentChoice.h"
#include "sdk/services/consent/IConsentManager.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/FakeConsentManager.h"

#include <gtest/gtest.h>

namespace sdk::testing {

// The consent strings as the device's default preferences hold them.
class PrefsAppUtility final : public IAppUtility {
public:
    explicit PrefsAppUtility(engine::IPrefs& prefs) : _prefs(prefs) {}
    int ApiLevel() override { return 33; }
    std::string GetCachedStringValue(std::string_view key) override { return _prefs.GetString(key); }
    int GetCachedIntValue(std::string_view key) override { return _prefs.GetInt(key); }
    std::int64_t GetRamUsedByAppMb() override { return 0; }
    void ForceCrash(std::string_view) override {}

private:
    engine::IPrefs& _prefs;
};

// A TC string that consents to exactly the purposes named (1-based).
inline std::string TcStringWithPurposes(std::initializer_list<int> purposes) {
    ConsentChoice choice;
    for (const int p : purposes) choice.Purposes[static_cast<std::size_t>(p - 1)] = true;
    return EncodeTcString(choice, TcStringFields{});
}

class FirebaseFixture : public QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        CommonEvents::Reset();
        FirebaseUtility::ResetForTests();
        WriteAsset(
            "Analytics", "AnalyticsSettings",
            R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": true, "Web": false}})");
        WriteAsset("Advertising", "AdvertisingSettings", "{}");
        auto& locator = Quorlane::ServiceLocator();
        locator.Bind<IAppUtility>().FromInstance(std::make_shared<PrefsAppUtility>(prefs));
        crashlytics = std::make_shared<DesktopCrashlytics>();
        locator.Bind<ICrashlyticsClient>().FromInstance(crashlytics);
    }
    void TearDown() override {
        CommonEvents::Reset();
        FirebaseUtility::ResetForTests();
        QuorlaneFixture::TearDown();
    }
    // Starts the SDK with the analytics module and Firebase; `untilInitialized` waits for it.
    void Start(bool untilInitialized = true) {
        AnalyticsModuleConfiguration::Configure();
        FirebaseAnalyticsConfiguration::Configure();
        Quorlane::Initialize();
        if (untilInitialized) ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 300));
        service = Quorlane::ServiceLocator().Resolve<FirebaseAnalyticsService>();
        ASSERT_NE(service, nullptr);
        desktop = std::dynamic_pointer_cast<DesktopFirebaseAnalytics>(
            Quorlane::ServiceLocator().Resolve<IFirebaseAnalyticsClient>());
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        if (desktop)
            for (const auto& e : desktop->Events()) names.push_back(e.Name);
        return names;
    }
    const DesktopFirebaseAnalytics::Logged* FindEvent(const std::string& name) const {
        if (!desktop) return nullptr;
        for (const auto& e : desktop->Events())
            if (e.Name == name) return &e;
        return nullptr;
    }

    std::shared_ptr<DesktopCrashlytics> crashlytics;
    std::shared_ptr<FirebaseAnalyticsService> service;
    std::shared_ptr<DesktopFirebaseAnalytics> desktop;
};

}  // namespace sdk::testing
