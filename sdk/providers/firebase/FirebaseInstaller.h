#pragma once
// Firebase's analytics module: its configuration hook (run when the first scene loads) adds the
// installer, which binds the provider with its ad and level families. Without clients bound
// beforehand it binds our desktop stand-ins.

#include "sdk/analytics/AbstractAnalyticsInstaller.h"
#include "sdk/providers/firebase/FirebaseAnalyticsService.h"

namespace sdk {

class FirebaseAnalyticsConfiguration {
public:
    static void Configure();
};

class FirebaseInstaller final : public AbstractAnalyticsInstaller<FirebaseAnalyticsService> {
public:
    std::string_view InstallerName() const override { return "FirebaseInstaller"; }

protected:
    void Install() override;
    void InstallAnalyticsMediationAds(IMediationAnalyticsService& service) override;
    void InstallGameEventsAnalytics(IGameEventsAnalyticsService& service) override;
};

}  // namespace sdk
