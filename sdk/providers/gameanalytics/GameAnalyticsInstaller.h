#pragma once
// GameAnalytics' module: its configuration hook (run when the first scene loads) adds the
// installer, which binds the provider and attaches only the purchase family. Without a client
// bound beforehand it binds our desktop stand-in.

#include "sdk/analytics/AbstractAnalyticsInstaller.h"
#include "sdk/providers/gameanalytics/GAAnalyticsService.h"

namespace sdk {

class GameAnalyticsConfiguration {
public:
    static void Configure();
};

class GameAnalyticsInstaller final : public AbstractAnalyticsInstaller<GAAnalyticsService> {
public:
    GameAnalyticsInstaller();
    std::string_view InstallerName() const override { return "GameAnalyticsInstaller"; }

protected:
    void Install() override;
    void InstallIAPAnalytics(IInAppPurchasesAnalyticsService& service) override;
    void InstallAnalyticsMediationAds(IMediationAnalyticsService& service) override;
    void InstallGameEventsAnalytics(IGameEventsAnalyticsService&) override {}
};

}  // namespace sdk
