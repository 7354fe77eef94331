/*
 * Puts the AppMetrica provider into the SDK's service locator. Configure adds one installer, whose
 * constructor binds the settings; Install then makes sure a client is bound before the base
 * installation runs. The per-family overrides first call the base version and then register family
 * objects built over Service(), so they all report through the same provider service. The purchase
 * family also needs its event mask, which is settled here at installation.
 */
#include "sdk/providers/appmetrica/AppMetricaInstaller.h"

#include "sdk/providers/appmetrica/AppMetricaFamilies.h"
#include "sdk/providers/appmetrica/AppMetricaSettings.h"
#include "sdk/providers/appmetrica/desktop/DesktopAppMetricaClient.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

void AppMetricaAnalyticsConfiguration::Configure() {
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<AppMetricaInstaller>());
}

AppMetricaInstaller::AppMetricaInstaller() {
    // The singleton is not owned by this pointer, so the deleter does nothing; a default one would
    // try to delete the instance when the last reference goes.
    Quorlane::ServiceLocator().Bind<AppMetricaSettings>().FromInstance(
        std::shared_ptr<AppMetricaSettings>(&AppMetricaSettings::Instance(), [](AppMetricaSettings*) {}));
}

void AppMetricaInstaller::Install() {
    // The client exists only on the device; here our stand-in takes its place unless one is bound.
    auto& locator = ServiceLocator();
    // A client bound earlier wins. The check comes before the base installation, so a client is
    // already bound whatever that installation resolves.
    if (!locator.IsBound<IAppMetricaClient>())
        locator.Bind<IAppMetricaClient>().FromInstance(std::make_shared<DesktopAppMetricaClient>());
    AbstractAnalyticsInstaller::Install();
}

void AppMetricaInstaller::InstallAnalyticsMediationAds(IMediationAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallAnalyticsMediationAds(service);
    // The two-argument overload is visible here only through the using-declaration in the class;
    // the one-argument override would otherwise hide it.
    InstallAnalyticsMediationAds(std::make_shared<AppMetricaMediationInterstitialAdsAnalytics>(Service()),
                                 AdType::Interstitial);
    InstallAnalyticsMediationAds(std::make_shared<AppMetricaMediationRewardedAdsAnalytics>(Service()),
                                 AdType::RewardedVideo);
}

void AppMetricaInstaller::InstallGameEventsAnalytics(IGameEventsAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallGameEventsAnalytics(service);
    auto& locator = ServiceLocator();
    auto family =
        std::make_shared<AppMetricaGameEventsAnalytics>(locator.Resolve<IGameEventsAnalyticsService>(), Service());
    // One object goes under both interfaces, so any state it keeps is shared between them.
    locator.Bind<ICoreProgressionAnalytics>().AddInstance(family);
    locator.Bind<IDeepGameEventsAnalytics>().AddInstance(family);
}

void AppMetricaInstaller::InstallIAPAnalytics(IInAppPurchasesAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallIAPAnalytics(service);
    auto family = std::make_shared<AppMetricaInAppPurchasesAnalytics>(Service());
    PurchaseEventsMask mask;
    // A stored override wins even when its value is 0: the key's presence decides, so a stored 0
    // gives an empty mask and not the settings' one.
    if (!AppMetricaPurchaseEventsMaskPlayerPrefs::TryGetOverride(mask)) {
        auto settings = ServiceLocator().Resolve<AppMetricaSettings>();
        mask = (settings ? *settings : AppMetricaSettings::Instance())._purchasesEventsMask;
    }
    // The filter is set before the family is bound, so nobody can resolve it while it still has
    // its initial filter.
    family->SetFilter(mask);
    ServiceLocator().Bind<IInAppPurchasesAnalytics>().AddInstance(family);
}

void AppMetricaInstaller::InstallEconomicsAnalytics(IEconomicsAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallEconomicsAnalytics(service);
    ServiceLocator().Bind<IEconomicsAnalytics>().AddInstance(std::make_shared<AppMetricaEconomicsAnalytics>(Service()));
}

void AppMetricaInstaller::InstallTutorialAnalytics(ITutorialAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallTutorialAnalytics(service);
    ServiceLocator().Bind<ITutorialAnalytics>().AddInstance(std::make_shared<CommonTutorialAnalytics>(Service()));
}

void AppMetricaInstaller::InstallRateUsAnalytics(IRateUsAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallRateUsAnalytics(service);
    ServiceLocator().Bind<IRateUsAnalytics>().AddInstance(std::make_shared<CommonRateUsAnalytics>(Service()));
}

void AppMetricaInstaller::InstallDeepLinkAnalytics(IDeepLinkAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallDeepLinkAnalytics(service);
    ServiceLocator().Bind<IDeepLinkAnalytics>().AddInstance(std::make_shared<AppMetricaDeeplinkAnalytics>(Service()));
}

}  // namespace sdk
