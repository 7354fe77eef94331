#pragma once
// Base of every provider module's installer: binds the provider service (one, made on first
// resolve) and hands each feature service of the analytics manager to its family hook, where
// the provider registers its family objects (AddInstance of the family interface).

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsSettings.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/AbstractServiceInstaller.h"
#include "sdk/core/locator/IServiceLocator.h"

#include <memory>
#include <string>

namespace sdk {

template <Named TService>
class AbstractAnalyticsInstaller : public AbstractServiceInstaller {
public:
    InstallerPriority Priority() const override { return InstallerPriority::AnalyticsService; }
    const std::shared_ptr<TService>& Service() const { return _service; }

protected:
    using AbstractServiceInstaller::Install;
    virtual bool IsEnabled() const { return true; }

    virtual void InstallGameEventsAnalytics(IGameEventsAnalyticsService&) {}
    virtual void InstallAnalyticsUser(UserAnalyticsService&) {}
    virtual void InstallIAPAnalytics(IInAppPurchasesAnalyticsService&) {}
    virtual void InstallEconomicsAnalytics(IEconomicsAnalyticsService&) {}
    virtual void InstallTutorialAnalytics(ITutorialAnalyticsService&) {}
    virtual void InstallRateUsAnalytics(IRateUsAnalyticsService&) {}
    virtual void InstallApplicationHealthAnalytics(IApplicationHealthAnalyticsService&) {}
    virtual void InstallServiceResponseAnalytics(IServiceResponseAnalyticsService&) {}
    virtual void InstallDeepLinkAnalytics(IDeepLinkAnalyticsService&) {}
    virtual void InstallRemotesAnalytics(IRemoteConfigAnalyticsService&) {}
    virtual void InstallAbTestsAnalytics(IAbTestsAnalyticsService&) {}

    void Install() override {
        if (!IsEnabled()) return;
        const std::string name(InstallerName());
        auto& locator = ServiceLocator();
        if (!locator.template IsBound<AnalyticsSettings>() || !locator.template Resolve<AnalyticsSettings>()) {
            Quorlane::Logger().LogError(name + " will not be installed! No analytics module settings!");
            return;
        }
        locator.template Bind<TService>().template AsSingleton<TService>();
        if (!_service) _service = locator.template Resolve<TService>();
        if (!_service) {
            Quorlane::Logger().LogError(name + " will not be installed! No " + std::string(TypeName<TService>()) + "!");
            return;
        }
        auto manager = locator.template Resolve<IAnalyticsManager>();
        if (!manager) return;
        if (auto s = manager->GameEventsAnalyticsService()) InstallGameEventsAnalytics(*s);
        if (auto s = manager->UserAnalyticsService()) InstallAnalyticsUser(*s);
        if (auto s = manager->InAppPurchasesAnalyticsService()) InstallIAPAnalytics(*s);
        if (auto s = manager->EconomicsAnalyticsService()) InstallEconomicsAnalytics(*s);
        if (auto s = manager->TutorialAnalyticsService()) InstallTutorialAnalytics(*s);
        if (auto s = manager->RateUsAnalyticsService()) InstallRateUsAnalytics(*s);
        if (auto s = manager->ApplicationHealthAnalyticsService()) InstallApplicationHealthAnalytics(*s);
        if (auto s = manager->ServiceResponseAnalyticsService()) InstallServiceResponseAnalytics(*s);
        if (auto s = manager->DeepLinkAnalyticsService()) InstallDeepLinkAnalytics(*s);
        if (auto s = manager->RemoteConfigAnalyticsService()) InstallRemotesAnalytics(*s);
        if (auto s = manager->AbTestsAnalyticsService()) InstallAbTestsAnalytics(*s);
    }

private:
    std::shared_ptr<TService> _service;
};

}  // namespace sdk
