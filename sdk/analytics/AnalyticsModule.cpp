/*
 * Wires the analytics module in stages. Configure registers the installers, the installers bind
 * the services, and the module's Initialize gathers the providers, publishes the manager settings
 * and runs the manager. PostInitialize then reports a watchdog record left by the previous run.
 * The stages share state through the service locator, so each binding must exist before the step
 * that resolves it.
 */
#include "sdk/analytics/AnalyticsModule.h"

#include "sdk/analytics/AnalyticsFilter.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/analytics/PerformanceAnalytics.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IAttService.h"
#include "sdk/core/locator/IServiceLocator.h"

#include "engine/core/GameObject.h"

namespace sdk {

void AnalyticsModuleConfiguration::Configure(std::filesystem::path dataFolder) {
    auto& locator = Quorlane::ServiceLocator();
    // An existing binding wins, so a host can supply its own profile by binding it before this
    // call.
    if (!locator.IsBound<IUserAnalyticsInfo>()) {
        // One profile, made on first use.
        auto made = std::make_shared<std::shared_ptr<IUserAnalyticsInfo>>();
        // The lambda holds a shared pointer to a shared pointer: copies of the lambda then share
        // one slot, and the profile made by the first call is returned by later ones.
        locator.Bind<IUserAnalyticsInfo>().FromMethod([made, folder = dataFolder.string()] {
            if (!*made) *made = std::make_shared<UserAnalyticsInfo>(std::make_shared<DesktopUserNativeData>(folder));
            return *made;
        });
    }
    locator.AddInstaller(std::make_shared<AnalyticsModuleInstaller>());
    locator.AddInstaller(std::make_shared<AnalyticsFilterInstaller>());
    locator.AddInstaller(std::make_shared<AnalyticsGlobalParametersInstaller>());
}

void AnalyticsFilterInstaller::Install() {
    ServiceLocator().Bind<IAnalyticsFilter>().FromInstance(std::make_shared<AnalyticsFilter>());
}

void AnalyticsGlobalParametersInstaller::Install() {
    auto registry = std::make_shared<AnalyticsGlobalParametersRegistry>();
    // Minimal is 9, that is AppMetrica (1) plus VantricAnalytics (8). The value is set before the
    // registry is bound, so whoever resolves it finds the parameter present.
    registry->Set("paid_total", 0, AnalyticsServicesMask::Minimal);
    ServiceLocator().Bind<IAnalyticsGlobalParametersRegistry>().FromInstance(registry);
}

void AnalyticsModuleInstaller::InstallModule() {
    auto& locator = ServiceLocator();
    // Only a shipped asset is bound: the provider installers leave their provider out without it.
    if (AnalyticsSettings::DoesInstanceExist()) {
        // The settings instance is not owned by this pointer, so the deleter is empty; a default
        // one would delete an object that Instance still refers to.
        locator.Bind<AnalyticsSettings>().FromInstance(
            std::shared_ptr<AnalyticsSettings>(&AnalyticsSettings::Instance(), [](AnalyticsSettings*) {}));
    }
    locator.Bind<IAbTestsAnalyticsService>().AsSingleton<AbTestsAnalyticsService>();
    locator.Bind<IAnalyticsManager>().AsSingleton<AnalyticsManager>();
    locator.Bind<IApplicationHealthAnalyticsService>().AsSingleton<ApplicationHealthAnalyticsService>();
    locator.Bind<ICrossPromoAnalyticsService>().AsSingleton<CrossPromoAnalyticsService>();
    locator.Bind<IDeepLinkAnalyticsService>().AsSingleton<DeepLinkAnalyticsService>();
    locator.Bind<IEconomicsAnalyticsService>().AsSingleton<EconomicsAnalyticsService>();
    locator.Bind<IGameEventsAnalyticsService>().AsSingleton<GameEventsAnalyticsService>();
    locator.Bind<IInAppPurchasesAnalyticsService>().AsSingleton<InAppPurchasesAnalyticsService>();
    locator.Bind<IMediationAnalyticsService>().AsSingleton<MediationAnalyticsService>();
    locator.Bind<IRateUsAnalyticsService>().AsSingleton<RateUsAnalyticsService>();
    locator.Bind<IRemoteConfigAnalyticsService>().AsSingleton<RemoteConfigAnalyticsService>();
    locator.Bind<IServiceResponseAnalyticsService>().AsSingleton<ServiceResponseAnalyticsService>();
    locator.Bind<ITutorialAnalyticsService>().AsSingleton<TutorialAnalyticsService>();
    locator.Bind<UserInfo>().AsSingleton<UserInfo>();
    // One object under both: the consent manager reports through the lower interface.
    locator.Bind<UserAnalyticsService>().AsSingleton<UserAnalyticsService>();
    // Forwards to the binding above. A second AsSingleton here would create a separate object with
    // its own state.
    locator.Bind<IUserAnalyticsService>().FromMethod(
        [] { return Quorlane::ServiceLocator().Resolve<UserAnalyticsService>(); });
    // Created at install time, unlike the singletons bound by type.
    locator.Bind<IPerformanceAnalyticsService>().FromInstance(std::make_shared<PerformanceAnalyticsService>());
    // Last: it resolves the health service and the watchdog when it is made.
    locator.Bind<ApplicationHealthAnalyticsEventHandler>().AsSingleton<ApplicationHealthAnalyticsEventHandler>();
}

engine::Routine AnalyticsModuleInstaller::Initialize() {
    auto& locator = ServiceLocator();
    // Without a tracking-authorisation service (never bound on this platform) tracking is off.
    const auto att = locator.Resolve<IAttService>();
    // The null check comes first, so a missing service gives false without being called.
    const bool tracking = att && att->IsTrackingEnabled();

    engine::GameObject* parent = nullptr;
    // `parent` stays null when there is no SDK object, and the settings pass that null on.
    if (engine::GameObject* sdkObject = Quorlane::SdkObject()) parent = &sdkObject->CreateChild("AnalyticsManager");

    auto providers = locator.ResolveMany<IAnalytics>();
    std::string line = "[Initialization] Analytics services: ";
    for (const auto& provider : providers) line += " " + std::string(provider->ServiceName());
    Quorlane::Logger().LogInfo(line);

    // Must precede the manager's Initialize, which resolves these settings for the tracking flag.
    // DoesInstanceExist is tested before Instance, so without the asset the legacy flag is simply
    // false.
    locator.Bind<IAnalyticsManagerSettings>().FromInstance(std::make_shared<AnalyticsManagerSettings>(
        tracking, AnalyticsSettings::DoesInstanceExist() && AnalyticsSettings::Instance()._useLegacyEventSystem, parent,
        providers));
    // The health handler subscribes to the watchdog and low memory from here on.
    locator.Resolve<ApplicationHealthAnalyticsEventHandler>();
    // A missing manager skips the provider start, but the module is still marked initialized
    // below.
    if (auto manager = locator.Resolve<IAnalyticsManager>()) co_await manager->Initialize();
    co_await engine::NextFrame();
    // Set only after the manager has finished and one more frame has passed.
    SetInitialized(true);
}

void AnalyticsModuleInstaller::PostInitialize() {
    // Resolves the singleton that Initialize already created, so the watchdog it holds is the one
    // asked about the previous session.
    if (auto handler = ServiceLocator().Resolve<ApplicationHealthAnalyticsEventHandler>())
        handler->CheckPreviousSession();
}

}  // namespace sdk
