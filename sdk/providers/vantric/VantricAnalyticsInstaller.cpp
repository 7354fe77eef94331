/*
 * Hooks the provider into the SDK: Configure adds an installer to the service locator, and the
 * Install methods register objects for one family of events each. Those objects are given the
 * provider from Service() and pass their family's events to it. Each override runs its base
 * version first and then adds its own objects, mostly by binding them in the locator under the
 * family's interface.
 */
#include "sdk/providers/vantric/VantricAnalyticsInstaller.h"

#include "sdk/providers/vantric/VantricAdsAnalytics.h"
#include "sdk/providers/vantric/VantricAnalyticsSettings.h"
#include "sdk/providers/vantric/VantricAnalyticsUser.h"
#include "sdk/providers/vantric/VantricFamilies.h"
#include "sdk/providers/vantric/VantricGameEventsAnalytics.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"

namespace sdk {

// make_shared builds the installer first, so its constructor has already bound the settings when
// AddInstaller receives the object.
void VantricAnalyticsConfiguration::Configure() {
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<VantricAnalyticsInstaller>());
}

VantricAnalyticsInstaller::VantricAnalyticsInstaller() {
    // A missing asset only brings a warning. The binding below is made in both cases, so resolving
    // the settings does not depend on the asset being there.
    if (!VantricAnalyticsSettings::DoesInstanceExist())
        Quorlane::Logger().LogWarning("[VantricAnalytics] No " + std::string(VantricAnalyticsSettings::AssetName) +
                                      " asset; using the default settings");
    // Instance() returns a reference to an object this code does not own, so the shared_ptr gets a
    // deleter that does nothing. With the default deleter, releasing the last copy would delete
    // the settings instance itself.
    Quorlane::ServiceLocator().Bind<VantricAnalyticsSettings>().FromInstance(std::shared_ptr<VantricAnalyticsSettings>(
        &VantricAnalyticsSettings::Instance(), [](VantricAnalyticsSettings*) {}));
}

// The initialization analytics go straight to the passed service, while the objects for each ad
// format go through overloads of the inherited helpers. Each object must be paired with the AdType
// of the ads it describes.
void VantricAnalyticsInstaller::InstallAnalyticsMediationAds(IMediationAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallAnalyticsMediationAds(service);
    service.AddMediationInitializationAnalytics(std::make_shared<VantricMediationInitializationAnalytics>(Service()));
    InstallAnalyticsMediationAds(std::make_shared<VantricMediationBannerAdsAnalytics>(Service()), AdType::Banner);
    InstallAnalyticsMediationAds(std::make_shared<VantricMediationInterstitialAdsAnalytics>(Service()),
                                 AdType::Interstitial);
    InstallAnalyticsMediationAds(std::make_shared<VantricMediationRewardedAdsAnalytics>(Service()),
                                 AdType::RewardedVideo);
    InstallAnalyticsReplaceAds(std::make_shared<VantricAdReplaceAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallGameEventsAnalytics(IGameEventsAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallGameEventsAnalytics(service);
    auto& locator = ServiceLocator();
    // One object is bound under both interfaces below, so core progression and deep game events
    // share the same instance.
    auto family = std::make_shared<VantricGameEventsAnalytics>(locator.Resolve<IGameEventsAnalyticsService>(),
                                                               Service(), GameEventsConstants{});
    locator.Bind<ICoreProgressionAnalytics>().AddInstance(family);
    locator.Bind<IDeepGameEventsAnalytics>().AddInstance(family);
}

void VantricAnalyticsInstaller::InstallAnalyticsUser(UserAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallAnalyticsUser(service);
    auto& locator = ServiceLocator();
    // The same object answers both user interfaces. Its constructor moves the legacy id hashes,
    // and a single instance means both interfaces work with one set of hash bookkeeping.
    auto user = std::make_shared<VantricAnalyticsUser>(Service());
    locator.Bind<IUserAnalytics>().AddInstance(user);
    locator.Bind<IUserIdAnalytics>().AddInstance(user);
    locator.Bind<IConversionAnalytics>().AddInstance(std::make_shared<VantricConversionAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallIAPAnalytics(IInAppPurchasesAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallIAPAnalytics(service);
    ServiceLocator().Bind<IInAppPurchasesAnalytics>().AddInstance(
        std::make_shared<VantricInAppPurchasesAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallEconomicsAnalytics(IEconomicsAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallEconomicsAnalytics(service);
    ServiceLocator().Bind<IEconomicsAnalytics>().AddInstance(std::make_shared<VantricEconomicsAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallTutorialAnalytics(ITutorialAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallTutorialAnalytics(service);
    ServiceLocator().Bind<ITutorialAnalytics>().AddInstance(std::make_shared<CommonTutorialAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallRateUsAnalytics(IRateUsAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallRateUsAnalytics(service);
    ServiceLocator().Bind<IRateUsAnalytics>().AddInstance(std::make_shared<CommonRateUsAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallAnalyticsCrossPromoAds(ICrossPromoAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallAnalyticsCrossPromoAds(service);
    // The two arguments select the inherited overload that registers an object for an ad type, so
    // this does not call the override again.
    InstallAnalyticsCrossPromoAds(std::make_shared<VantricCrossPromoBannerAdsAnalytics>(Service()), AdType::Banner);
}

void VantricAnalyticsInstaller::InstallApplicationHealthAnalytics(IApplicationHealthAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallApplicationHealthAnalytics(service);
    ServiceLocator().Bind<IApplicationHealthAnalytics>().AddInstance(
        std::make_shared<VantricAnalyticsApplicationHealth>(Service()));
}

void VantricAnalyticsInstaller::InstallServiceResponseAnalytics(IServiceResponseAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallServiceResponseAnalytics(service);
    ServiceLocator().Bind<IServiceResponseAnalytics>().AddInstance(
        std::make_shared<VantricServicesResponseAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallDeepLinkAnalytics(IDeepLinkAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallDeepLinkAnalytics(service);
    ServiceLocator().Bind<IDeepLinkAnalytics>().AddInstance(
        std::make_shared<VantricAnalyticsDeepLinkAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallRemotesAnalytics(IRemoteConfigAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallRemotesAnalytics(service);
    ServiceLocator().Bind<IRemoteConfigAnalytics>().AddInstance(
        std::make_shared<VantricAnalyticsRemoteConfigAnalytics>(Service()));
}

void VantricAnalyticsInstaller::InstallAbTestsAnalytics(IAbTestsAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallAbTestsAnalytics(service);
    // No wrapper object is needed here: the provider implements IAbTestsAnalytics itself, so the
    // service is bound directly.
    ServiceLocator().Bind<IAbTestsAnalytics>().AddInstance(Service());
}

}  // namespace sdk
