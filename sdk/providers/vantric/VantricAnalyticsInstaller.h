#pragma once
// The publisher's analytics module: its configuration hook (run once the first scene has loaded)
// adds the installer, which binds the settings asset and the provider service and registers the
// provider's object in every event family.

#include "sdk/analytics/AbstractAnalyticsInstaller.h"
#include "sdk/providers/vantric/VantricAnalyticsService.h"

namespace sdk {

class VantricAnalyticsConfiguration {
public:
    static void Configure();
};

class VantricAnalyticsInstaller final : public AbstractAnalyticsInstaller<VantricAnalyticsService> {
public:
    // Binds the settings asset's instance (its defaults, logged, when the asset is missing).
    VantricAnalyticsInstaller();
    std::string_view InstallerName() const override { return "VantricAnalyticsInstaller"; }

protected:
    using AbstractAnalyticsInstaller::InstallAnalyticsCrossPromoAds;
    using AbstractAnalyticsInstaller::InstallAnalyticsMediationAds;
    void InstallAnalyticsMediationAds(IMediationAnalyticsService& service) override;
    void InstallGameEventsAnalytics(IGameEventsAnalyticsService& service) override;
    void InstallAnalyticsUser(UserAnalyticsService& service) override;
    void InstallIAPAnalytics(IInAppPurchasesAnalyticsService& service) override;
    void InstallEconomicsAnalytics(IEconomicsAnalyticsService& service) override;
    void InstallTutorialAnalytics(ITutorialAnalyticsService& service) override;
    void InstallRateUsAnalytics(IRateUsAnalyticsService& service) override;
    void InstallAnalyticsCrossPromoAds(ICrossPromoAnalyticsService& service) override;
    void InstallApplicationHealthAnalytics(IApplicationHealthAnalyticsService& service) override;
    void InstallServiceResponseAnalytics(IServiceResponseAnalyticsService& service) override;
    void InstallDeepLinkAnalytics(IDeepLinkAnalyticsService& service) override;
    void InstallRemotesAnalytics(IRemoteConfigAnalyticsService& service) override;
    void InstallAbTestsAnalytics(IAbTestsAnalyticsService& service) override;
};

}  // namespace sdk
