/*
 * Plugs the attribution provider into the service locator in two stages. Configure binds the main
 * sub-module and creates the installer, whose constructor already binds the settings, the listener
 * factory and the deep-link service. Install runs later: the base class's installation comes
 * first, then the sub-modules, and the analytics service's PreInitialize last. The
 * InstallAnalytics... overrides create the provider's adapters and hand them to the feature
 * services or bind them in the locator.
 */
#include "sdk/providers/appsflyer/AppsFlyerInstaller.h"

#include "sdk/providers/appsflyer/AppsFlyerConversionSource.h"
#include "sdk/providers/appsflyer/AppsFlyerDeepLinkService.h"
#include "sdk/providers/appsflyer/AppsFlyerEventAdapters.h"
#include "sdk/providers/appsflyer/AppsFlyerListener.h"
#include "sdk/providers/appsflyer/AppsFlyerModules.h"
#include "sdk/providers/appsflyer/AppsFlyerPurchases.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"

namespace sdk {

void AppsFlyerConfiguration::Configure() {
    auto& locator = Quorlane::ServiceLocator();
    locator.Bind<IAppsFlyerModule>().AddInstance(std::make_shared<MainAppsFlyerModule>());
    locator.AddInstaller(std::make_shared<AppsFlyerInstaller>());
}

AppsFlyerInstaller::AppsFlyerInstaller() {
    auto& locator = Quorlane::ServiceLocator();
    // The settings object belongs to its own Instance(), so the deleter does nothing; an ordinary
    // shared_ptr would delete an object it does not own.
    locator.Bind<AppsFlyerSettings>().FromInstance(
        std::shared_ptr<AppsFlyerSettings>(&AppsFlyerSettings::Instance(), [](AppsFlyerSettings*) {}));
    locator.Bind<IAppsFlyerListenerFactory>().FromInstance(std::make_shared<AppsFlyerListenerFactory>());
    // One object under two interfaces: the provider's code and the general list of deep-link
    // services share the same state.
    auto deepLinks = std::make_shared<AppsFlyerDeepLinkService>();
    locator.Bind<IAppsFlyerDeepLinkService>().FromInstance(deepLinks);
    locator.Bind<IDeepLinkService>().AddInstance(deepLinks);
}

void AppsFlyerInstaller::Install() {
    // When disabled, the constructor's bindings stay in place, but no adapter or sub-module is
    // installed.
    if (!IsEnabled()) return;
    AbstractAnalyticsInstaller::Install();
    if (!Service()) return;
    auto& locator = ServiceLocator();
    // The sub-modules come before PreInitialize, so that what they set up is there when the
    // service begins to initialise.
    if (locator.IsBound<IAppsFlyerModule>())
        for (const auto& module : locator.ResolveMany<IAppsFlyerModule>()) module->Install();
    Service()->PreInitialize();
}

// Straight to the feature service: the provider reports every ad type the mediation reports.
void AppsFlyerInstaller::InstallAnalyticsMediationAds(IMediationAnalyticsService& service) {
    // One adapter serves all three ad types. Rewarded video also gets a second adapter below, so
    // one fully watched rewarded ad reaches both, and each applies its own rule.
    auto ads = std::make_shared<AppsFlyerMediationAdsAnalytics>(Service());
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo})
        service.AddAnalyticsAds(ads, type);
    service.AddAnalyticsAds(std::make_shared<AppsFlyerNewRewardedAdsAnalytics>(Service()), AdType::RewardedVideo);
}

void AppsFlyerInstaller::InstallGameEventsAnalytics(IGameEventsAnalyticsService&) {
    auto& locator = ServiceLocator();
    // The parameter is a plain reference, while the adapters need a shared pointer, hence the
    // resolve. Their rules are read from the settings once, here, whereas the ad adapters read
    // theirs at each use.
    auto featureService = locator.Resolve<IGameEventsAnalyticsService>();
    const auto& overrides = AppsFlyerAnalyticsOverridesSettings::Instance();
    auto game =
        std::make_shared<AppsFlyerGameEventsAnalytics>(featureService, Service(), overrides.CurrentGameEventSettings());
    auto newGame = std::make_shared<AppsFlyerNewGameEventsAnalytics>(featureService, Service(),
                                                                     overrides.CurrentNewGameEventSettings());
    // Each adapter is bound twice: in the list of progression analytics, and under its own type so
    // that it can be resolved alone.
    locator.Bind<ICoreProgressionAnalytics>().AddInstance(game);
    locator.Bind<AppsFlyerGameEventsAnalytics>().FromInstance(game);
    locator.Bind<ICoreProgressionAnalytics>().AddInstance(newGame);
    locator.Bind<AppsFlyerNewGameEventsAnalytics>().FromInstance(newGame);
}

void AppsFlyerInstaller::InstallAnalyticsUser(UserAnalyticsService& service) {
    service.RegisterConversionSource(std::make_shared<AppsFlyerConversionSource>());
}

void AppsFlyerInstaller::InstallIAPAnalytics(IInAppPurchasesAnalyticsService&) {
    ServiceLocator().Bind<IInAppPurchasesAnalytics>().AddInstance(std::make_shared<AppsFlyerInAppPurchasesAnalytics>());
}

// Straight to the feature service, like the ads families.
void AppsFlyerInstaller::InstallAnalyticsCrossPromoAds(ICrossPromoAnalyticsService& service) {
    ServiceLocator().Bind<ICrossPromoClickProcessor>().AsSingleton<AppsFlyerCrossPromoClickProcessor>();
    service.AddCrossPromoAdsAnalytics(std::make_shared<AppsFlyerCrossPromoAdsAnalytics>(Service()), AdType::Banner);
}

}  // namespace sdk
