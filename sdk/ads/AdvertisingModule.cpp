/*
 * Registers the advertising services with the locator and starts the manager when the module is
 * initialized. Configure adds the installer, InstallModule makes the bindings, and PostInitialize
 * runs the Start routine, which waits for the manager and then publishes QuorlaneAdvertising. The
 * bindings must exist before the start, because the manager resolves its services from the same
 * locator.
 */
#include "sdk/ads/AdvertisingModule.h"

#include "sdk/ads/AdReplacementService.h"
#include "sdk/ads/AdvertisingAnalyticsSupport.h"
#include "sdk/ads/AdvertisingEvents.h"
#include "sdk/ads/AdvertisingManager.h"
#include "sdk/ads/AdvertisingProviders.h"
#include "sdk/ads/QuorlaneAdvertising.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/utils/IRoutineRunner.h"

namespace sdk {

void AdvertisingConfiguration::Configure() {
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<AdvertisingModuleInitializer>());
}

bool AdvertisingModuleInitializer::IsModuleNeedToBeInstalled() const {
    return AdvertisingSettings::Instance().IsAnyAdModuleSupported();
}

void AdvertisingModuleInitializer::InstallModule() {
    auto& locator = ServiceLocator();
    // Can be built before the bindings below exist, as its constructor only stores the locator and
    // resolves nothing.
    locator.Bind<IAdvertisingManager>().FromInstance(std::make_shared<AdvertisingManager>(&locator));
    locator.Bind<IAdReplacementService>().AsSingleton<AdReplacementService>();
    // One object is bound under both interfaces: sources attached through the first must reach the
    // listeners subscribed through the second.
    auto collector = std::make_shared<AdvertisingEventsCollector>();
    locator.Bind<IAdvertisingEventsCollector>().FromInstance(collector);
    locator.Bind<IAdvertisingManagerEvents>().FromInstance(collector);
    locator.Bind<AdvertisingAnalyticsSupport>().AsSingleton<AdvertisingAnalyticsSupport>();
    locator.Bind<RewardedProvider>().AsSingleton<RewardedProvider>();
    locator.Bind<InterstitialProvider>().AsSingleton<InterstitialProvider>();
    locator.Bind<BannerProvider>().AsSingleton<BannerProvider>();
}

engine::Routine AdvertisingModuleInitializer::Initialize() {
    PostInitialize();
    co_return;
}

void AdvertisingModuleInitializer::PostInitialize() {
    // Initialize also comes through here, so the flag keeps the manager from being started twice.
    if (_starting) return;
    _starting = true;
    auto runner = ServiceLocator().Resolve<IRoutineRunner>();
    if (!runner) {
        Quorlane::Logger().LogError("[Advertising] No routine runner: the module cannot start");
        return;
    }
    // Runs at once up to its first wait: a manager whose mediators answer at once is ready now.
    _start = runner->Run(Start());
}

engine::Routine AdvertisingModuleInitializer::Start() {
    auto& locator = ServiceLocator();
    auto manager = locator.Resolve<IAdvertisingManager>();
    if (!manager) co_return;
    auto runner = locator.Resolve<IRoutineRunner>();
    // Run as a separate routine, so this one can watch IsInitialized frame by frame.
    auto start = runner->Run(manager->Initialize());
    while (!manager->IsInitialized()) co_await engine::NextFrame();
    // Bound only now, so whoever resolves it gets a manager that has finished initializing.
    locator.Bind<QuorlaneAdvertising>().FromInstance(
        std::make_shared<QuorlaneAdvertising>(manager, locator.Resolve<IAdvertisingManagerEvents>()));
    _started = true;
}

}  // namespace sdk
