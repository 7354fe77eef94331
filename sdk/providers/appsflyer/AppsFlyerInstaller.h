#pragma once
// The attribution module: its load-time hook and its provider installer, which binds the
// settings, the listener factory and the deep-link service, registers the provider's family
// objects and initialises the attribution SDK at installation time.

#include "sdk/providers/appsflyer/AppsFlyerAnalyticsService.h"

#include "sdk/analytics/AbstractAnalyticsInstaller.h"

namespace sdk {

class AppsFlyerConfiguration {
public:
    // Binds the main sub-module and adds the installer to Quorlane's locator.
    static void Configure();
};

class AppsFlyerInstaller final : public AbstractAnalyticsInstaller<AppsFlyerAnalyticsService> {
public:
    // Binds the settings, the listener factory and the deep-link service in Quorlane's locator,
    // so a game or test may replace the factory before the installation pass.
    AppsFlyerInstaller();
    std::string_view InstallerName() const override { return "AppsFlyerInstaller"; }

protected:
    using AbstractAnalyticsInstaller::InstallAnalyticsCrossPromoAds;
    using AbstractAnalyticsInstaller::InstallAnalyticsMediationAds;

    void Install() override;
    void InstallAnalyticsMediationAds(IMediationAnalyticsService& service) override;
    void InstallGameEventsAnalytics(IGameEventsAnalyticsService& service) override;
    void InstallAnalyticsUser(UserAnalyticsService& service) override;
    void InstallIAPAnalytics(IInAppPurchasesAnalyticsService& service) override;
    void InstallAnalyticsCrossPromoAds(ICrossPromoAnalyticsService& service) override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppsFlyerInstaller);
