/*
 * Fetches the feature services in one step and starts the providers in another.
 * ResolveDependencies fills the service fields; Initialize then collects the providers, sends the
 * user profile, starts those that can be started and waits until the base initializer reports
 * completion. The global-parameter methods forward to the registry found in the first step.
 */
#include "sdk/analytics/AnalyticsManager.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/startup/IInitObserver.h"

#include <fmt/format.h>

namespace sdk {

void IAnalyticsManager::LogServiceMissing(std::string_view typeName) {
    Quorlane::Logger().LogError(fmt::format("Service with type {0} is empty", typeName));
}

// Keeps a raw pointer, so the locator must outlive the manager. Providers are not resolved here
// but in Initialize.
void AnalyticsManager::ResolveDependencies(IServiceLocator& locator) {
    _locator = &locator;
    _mediation = locator.Resolve<IMediationAnalyticsService>();
    _gameEvents = locator.Resolve<IGameEventsAnalyticsService>();
    _user = locator.Resolve<sdk::UserAnalyticsService>();
    _purchases = locator.Resolve<IInAppPurchasesAnalyticsService>();
    _crossPromo = locator.Resolve<ICrossPromoAnalyticsService>();
    _economics = locator.Resolve<IEconomicsAnalyticsService>();
    _tutorial = locator.Resolve<ITutorialAnalyticsService>();
    _rateUs = locator.Resolve<IRateUsAnalyticsService>();
    _health = locator.Resolve<IApplicationHealthAnalyticsService>();
    _serviceResponse = locator.Resolve<IServiceResponseAnalyticsService>();
    _deepLink = locator.Resolve<IDeepLinkAnalyticsService>();
    _remotes = locator.Resolve<IRemoteConfigAnalyticsService>();
    _abTests = locator.Resolve<IAbTestsAnalyticsService>();
    _registry = locator.Resolve<IAnalyticsGlobalParametersRegistry>();
}

engine::Routine AnalyticsManager::Initialize() {
    // If ResolveDependencies has not run, the SDK's own locator is used, but `_user` is then still
    // null and the profile is skipped.
    IServiceLocator& locator = _locator ? *_locator : Quorlane::ServiceLocator();
    _providers = locator.ResolveMany<IAnalytics>();
    auto settings = locator.Resolve<IAnalyticsManagerSettings>();
    auto observer = locator.Resolve<IInitObserver>();
    std::vector<std::shared_ptr<IInitializable>> services;
    for (const auto& provider : _providers) {
        // A provider that is not IInitializable is not started, yet stays in `_providers`, where
        // GetService can find it.
        auto service = std::dynamic_pointer_cast<IInitializable>(provider);
        if (!service) continue;
        // The observer must subscribe before the move below, which leaves `service` null.
        if (observer)
            observer->SubscribeToInitializer(service, ModuleType::Analytics, std::string(provider->ServiceName()));
        services.push_back(std::move(service));
    }
    // Before the providers start: "application_start" waits in their caches until they can send.
    if (_user) _user->SendUserInfo();
    // Missing settings count as tracking disabled.
    co_await ServicesInitializer::Initialize(std::move(services), settings && settings->IsTrackingEnabled());
    // The lambda captures `this`, so the manager must stay alive until the routine ends.
    co_await engine::WaitUntil([this] { return ServicesInitializer::IsInitialized(); });
}

void AnalyticsManager::SetGlobalEventParameter(const std::string& key, JsonValue value, AnalyticsServicesMask mask) {
    // Without a registry the parameter is dropped silently; the same holds for removal and
    // clearing.
    if (_registry) _registry->Set(key, std::move(value), mask);
}

void AnalyticsManager::RemoveGlobalEventParameter(const std::string& key, AnalyticsServicesMask mask) {
    if (_registry) _registry->Remove(key, mask);
}

void AnalyticsManager::ClearGlobalEventParameters(AnalyticsServicesMask mask) {
    if (_registry) _registry->Clear(mask);
}

}  // namespace sdk
