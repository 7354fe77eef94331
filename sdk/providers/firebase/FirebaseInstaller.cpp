/*
 * Registers the Firebase provider with the service locator and attaches its ad and level families.
 * Configure only adds the installer; Install later binds clients and then runs the base
 * installation.
 */
#include "sdk/providers/firebase/FirebaseInstaller.h"

#include "sdk/providers/firebase/FirebaseAdsAnalytics.h"
#include "sdk/providers/firebase/desktop/DesktopFirebase.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

void FirebaseAnalyticsConfiguration::Configure() {
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<FirebaseInstaller>());
}

void FirebaseInstaller::Install() {
    auto& locator = ServiceLocator();
    // An existing binding wins, so an application can supply its own client by binding it before
    // this runs. Both clients are bound ahead of the base installation, so they are there when the
    // service resolves its dependencies.
    if (!locator.IsBound<IFirebaseAnalyticsClient>())
        locator.Bind<IFirebaseAnalyticsClient>().FromInstance(std::make_shared<DesktopFirebaseAnalytics>());
    if (!locator.IsBound<ICrashlyticsClient>())
        locator.Bind<ICrashlyticsClient>().FromInstance(std::make_shared<DesktopCrashlytics>());
    AbstractAnalyticsInstaller::Install();
}

void FirebaseInstaller::InstallAnalyticsMediationAds(IMediationAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallAnalyticsMediationAds(service);
    auto mediation = ServiceLocator().Resolve<IMediationAnalyticsService>();
    // One instance serves all three ad types, so they share its state.
    auto ads = std::make_shared<FirebaseMediationAdsAnalytics>(mediation, Service());
    for (const AdType type : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo})
        service.AddAnalyticsAds(ads, type);
}

void FirebaseInstaller::InstallGameEventsAnalytics(IGameEventsAnalyticsService& service) {
    auto& locator = ServiceLocator();
    auto featureService = locator.Resolve<IGameEventsAnalyticsService>();
    (void)service;
    auto family = std::make_shared<FirebaseGameEventsAnalytics>(
        featureService, Service(), FirebaseGameEventsConstants{},
        FirebaseAnalyticsOverridesSettings::Instance().CurrentGameEventSettings());
    // The same instance is reachable by its concrete type and among the ICoreProgressionAnalytics
    // entries.
    locator.Bind<FirebaseGameEventsAnalytics>().FromInstance(family);
    locator.Bind<ICoreProgressionAnalytics>().AddInstance(family);
}

}  // namespace sdk
