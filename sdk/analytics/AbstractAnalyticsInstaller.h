/*
 * Runs a provider's installation as a fixed sequence in which derived classes fill in the hooks.
 * Install checks the enable switch and the analytics settings, binds and resolves the provider
 * service, then walks the analytics manager's feature services and calls one hook for each that
 * exists. From a hook, the derived class registers its objects directly or through the protected
 * ad helpers. Those helpers fetch the target service from the manager again and filter by ad type
 * where they take one.
 */
#pragma once
// Base of every provider module's installer: binds the provider service (one, made on first
// resolve) and hands each feature service of the analytics manager to its family hook, where
// the provider registers its family objects (AddInstance of the family interface, or the ad
// helpers below, which ask the advertising settings first). A derived installer that overrides
// an ad hook names its helper with `using`, since the hook hides it.

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsSettings.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/AbstractServiceInstaller.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/settings/CrossPromoSettings.h"

#include <memory>
#include <string>

namespace sdk {

template <Named TService>
class AbstractAnalyticsInstaller : public AbstractServiceInstaller {
public:
    InstallerPriority Priority() const override { return InstallerPriority::AnalyticsService; }
    // Null until Install has got as far as resolving the provider service.
    const std::shared_ptr<TService>& Service() const { return _service; }

protected:
    using AbstractServiceInstaller::Install;
    // Returning false ends Install before anything is bound and without a log entry.
    virtual bool IsEnabled() const { return true; }

    // The hooks do nothing by default, so a provider overrides just the features it supports.
    // Install passes a reference after its null check, so a hook need not test for a missing
    // service.
    virtual void InstallAnalyticsMediationAds(IMediationAnalyticsService&) {}
    virtual void InstallGameEventsAnalytics(IGameEventsAnalyticsService&) {}
    virtual void InstallAnalyticsUser(UserAnalyticsService&) {}
    virtual void InstallIAPAnalytics(IInAppPurchasesAnalyticsService&) {}
    virtual void InstallEconomicsAnalytics(IEconomicsAnalyticsService&) {}
    virtual void InstallTutorialAnalytics(ITutorialAnalyticsService&) {}
    virtual void InstallRateUsAnalytics(IRateUsAnalyticsService&) {}
    virtual void InstallAnalyticsCrossPromoAds(ICrossPromoAnalyticsService&) {}
    virtual void InstallApplicationHealthAnalytics(IApplicationHealthAnalyticsService&) {}
    virtual void InstallServiceResponseAnalytics(IServiceResponseAnalyticsService&) {}
    virtual void InstallDeepLinkAnalytics(IDeepLinkAnalyticsService&) {}
    virtual void InstallRemotesAnalytics(IRemoteConfigAnalyticsService&) {}
    virtual void InstallAbTestsAnalytics(IAbTestsAnalyticsService&) {}

    void Install() override {
        if (!IsEnabled()) return;
        const std::string name(InstallerName());
        auto& locator = ServiceLocator();
        // The order matters: Resolve is tried only once the binding is known to exist, and a
        // binding that yields null counts as missing settings too.
        if (!locator.template IsBound<AnalyticsSettings>() || !locator.template Resolve<AnalyticsSettings>()) {
            Quorlane::Logger().LogError(name + " will not be installed! No analytics module settings!");
            return;
        }
        locator.template Bind<TService>().template AsSingleton<TService>();
        // A repeated Install keeps the service it already holds instead of resolving again.
        if (!_service) _service = locator.template Resolve<TService>();
        if (!_service) {
            Quorlane::Logger().LogError(name + " will not be installed! No " + std::string(TypeName<TService>()) + "!");
            return;
        }
        auto manager = locator.template Resolve<IAnalyticsManager>();
        // Without a manager the provider service stays bound and available from Service(), but no
        // hook runs.
        if (!manager) return;
        if (auto s = manager->MediationAnalyticsService()) {
            // Missing advertising settings cost the provider this one hook; the features below are
            // still installed.
            if (AdvertisingSettings::DoesInstanceExist())
                InstallAnalyticsMediationAds(*s);
            else
                Quorlane::Logger().LogError("No advertising settings are configured! => Ignore mediation analytics!");
        }
        if (auto s = manager->GameEventsAnalyticsService()) InstallGameEventsAnalytics(*s);
        if (auto s = manager->UserAnalyticsService()) InstallAnalyticsUser(*s);
        if (auto s = manager->InAppPurchasesAnalyticsService()) InstallIAPAnalytics(*s);
        if (auto s = manager->EconomicsAnalyticsService()) InstallEconomicsAnalytics(*s);
        if (auto s = manager->TutorialAnalyticsService()) InstallTutorialAnalytics(*s);
        if (auto s = manager->RateUsAnalyticsService()) InstallRateUsAnalytics(*s);
        // Called without a look at the advertising or cross-promotion settings; the helper below
        // checks them per ad type.
        if (auto s = manager->CrossPromoAnalyticsService()) InstallAnalyticsCrossPromoAds(*s);
        if (auto s = manager->ApplicationHealthAnalyticsService()) InstallApplicationHealthAnalytics(*s);
        if (auto s = manager->ServiceResponseAnalyticsService()) InstallServiceResponseAnalytics(*s);
        if (auto s = manager->DeepLinkAnalyticsService()) InstallDeepLinkAnalytics(*s);
        if (auto s = manager->RemoteConfigAnalyticsService()) InstallRemotesAnalytics(*s);
        if (auto s = manager->AbTestsAnalyticsService()) InstallAbTestsAnalytics(*s);
    }

    // An ads family for one ad type, when the advertising settings support that type.
    void InstallAnalyticsMediationAds(std::shared_ptr<IMediationAdsAnalytics> analytics, AdType adType) {
        // The existence test comes first so that Instance() is not called without an instance. For
        // a disabled type the family is dropped silently, so a provider can offer its ad types
        // without checking the settings itself.
        if (!AdvertisingSettings::DoesInstanceExist() || !AdvertisingSettings::Instance().IsAdTypeEnabled(adType))
            return;
        if (auto service = MediationService()) service->AddAnalyticsAds(std::move(analytics), adType);
    }
    void InstallAnalyticsReplaceAds(std::shared_ptr<IAdReplaceAnalytics> analytics) {
        // Replacement analytics belong to no single ad type, so no type filter applies here.
        if (auto service = MediationService()) service->AddAdReplaceAnalytics(std::move(analytics));
    }
    // A cross-promotion family for one ad type, when both the advertising and the cross-promotion
    // settings support that type.
    void InstallAnalyticsCrossPromoAds(std::shared_ptr<ICrossPromoAdsAnalytics> analytics, AdType adType) {
        if (!AdvertisingSettings::DoesInstanceExist() || !AdvertisingSettings::Instance().IsAdTypeEnabled(adType))
            return;
        // Both settings must agree: with Banner enabled for advertising but not for
        // cross-promotion, the Banner family is not registered.
        if (!CrossPromoSettings::DoesInstanceExist() || !CrossPromoSettings::Instance().IsAdTypeEnabled(adType)) return;
        auto manager = ServiceLocator().template Resolve<IAnalyticsManager>();
        if (auto service = manager ? manager->CrossPromoAnalyticsService() : nullptr)
            service->AddCrossPromoAdsAnalytics(std::move(analytics), adType);
    }

private:
    // Looked up on each call rather than cached. Null means either no manager or a manager without
    // this service, and the helpers above treat both as nothing to register with.
    std::shared_ptr<IMediationAnalyticsService> MediationService() {
        auto manager = ServiceLocator().template Resolve<IAnalyticsManager>();
        return manager ? manager->MediationAnalyticsService() : nullptr;
    }

    // Shared ownership keeps the provider service alive at least as long as this installer.
    std::shared_ptr<TService> _service;
};

}  // namespace sdk
