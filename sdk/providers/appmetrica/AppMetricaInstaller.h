#pragma once
// The AppMetrica module: its configuration hook (run once the first scene has loaded) adds the
// installer, which binds the settings, the provider service and its family objects.

#include "sdk/analytics/AbstractAnalyticsInstaller.h"
#include "sdk/providers/appmetrica/AppMetricaAnalyticsService.h"

namespace sdk {

class AppMetricaAnalyticsConfiguration {
public:
    static void Configure();
};

class AppMetricaInstaller final : public AbstractAnalyticsInstaller<AppMetricaAnalyticsService> {
public:
    AppMetricaInstaller();
    std::string_view InstallerName() const override { return "AppMetricaInstaller"; }

protected:
    using AbstractAnalyticsInstaller::Install;
    using AbstractAnalyticsInstaller::InstallAnalyticsMediationAds;
    void Install() override;
    void InstallAnalyticsMediationAds(IMediationAnalyticsService& service) override;
    void InstallGameEventsAnalytics(IGameEventsAnalyticsService& service) override;
    void InstallIAPAnalytics(IInAppPurchasesAnalyticsService& service) override;
    void InstallEconomicsAnalytics(IEconomicsAnalyticsService& service) override;
    void InstallTutorialAnalytics(ITutorialAnalyticsService& service) override;
    void InstallRateUsAnalytics(IRateUsAnalyticsService& service) override;
    void InstallDeepLinkAnalytics(IDeepLinkAnalyticsService& service) override;
};

}  // namespace sdk
