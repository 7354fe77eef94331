#include "sdk/providers/appsflyer/AppsFlyerInstaller.h"

#include "sdk/providers/appsflyer/AppsFlyerConversionSource.h"
#include "sdk/providers/appsflyer/AppsFlyerDeepLinkService.h"
#include "sdk/providers/appsflyer/AppsFlyerListener.h"
#include "sdk/providers/appsflyer/AppsFlyerModules.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"

namespace sdk {

void AppsFlyerConfiguration::Configure() {
    auto& locator = Quorlane::ServiceLocator();
    locator.Bind<IAppsFlyerModule>().AddInstance(std::make_shared<MainAppsFlyerModule>());
    locator.AddInstaller(std::make_shared<AppsFlyerInstaller>());
}

void AppsFlyerInstaller::BindDependencies() {
    auto& locator = ServiceLocator();
    locator.Bind<AppsFlyerSettings>().FromInstance(
        std::shared_ptr<AppsFlyerSettings>(&AppsFlyerSettings::Instance(), [](AppsFlyerSettings*) {}));
    locator.Bind<IAppsFlyerListenerFactory>().FromInstance(std::make_shared<AppsFlyerListenerFactory>());
    auto deepLinks = std::make_shared<AppsFlyerDeepLinkService>();
    locator.Bind<IAppsFlyerDeepLinkService>().FromInstance(deepLinks);
    locator.Bind<IDeepLinkService>().AddInstance(deepLinks);
}

void AppsFlyerInstaller::Install() {
    if (!IsEnabled()) return;
    BindDependencies();
    AbstractAnalyticsInstaller::Install();
    if (!Service()) return;
    auto& locator = ServiceLocator();
    if (locator.IsBound<IAppsFlyerModule>())
        for (const auto& module : locator.ResolveMany<IAppsFlyerModule>()) module->Install();
    Service()->PreInitialize();
}

void AppsFlyerInstaller::InstallAnalyticsMediationAds(IMediationAnalyticsService&) {}

void AppsFlyerInstaller::InstallGameEventsAnalytics(IGameEventsAnalyticsService&) {}

void AppsFlyerInstaller::InstallAnalyticsUser(UserAnalyticsService& service) {
    service.RegisterConversionSource(std::make_shared<AppsFlyerConversionSource>());
}

void AppsFlyerInstaller::InstallIAPAnalytics(IInAppPurchasesAnalyticsService&) {}

void AppsFlyerInstaller::InstallAnalyticsCrossPromoAds(ICrossPromoAnalyticsService&) {}

}  // namespace sdk
