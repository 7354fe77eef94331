/*
 * Wires the advertising parts together and routes requests to the provider of the asked ad type.
 * Initialize resolves the services, subscribes the listeners, sets up the providers and then
 * starts the mediators, in that order, so that listeners are in place before ads or mediators
 * report anything. A show request first looks for a replacement ad and falls back to the type's
 * own provider. Availability and locking share one blocker, which the manager also drives itself
 * from the show, open and close events.
 */
#include "sdk/ads/AdvertisingManager.h"

#include "sdk/ads/AdReplacementService.h"
#include "sdk/ads/AdvertisingAnalyticsSupport.h"
#include "sdk/ads/AdvertisingBlocker.h"
#include "sdk/ads/AdvertisingEvents.h"
#include "sdk/ads/AdvertisingProviders.h"
#include "sdk/ads/AdvertisingSource.h"
#include "sdk/ads/IAdvertisingMediator.h"

#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IAttService.h"
#include "sdk/core/app/IInternetReachabilityService.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/startup/IInitObserver.h"
#include "sdk/core/startup/ServicesInitializer.h"
#include "sdk/core/utils/IRoutineRunner.h"
#include "sdk/services/consent/IConsentManager.h"

#include <fmt/format.h>

namespace sdk {

AdvertisingManager::AdvertisingManager(IServiceLocator* locator) : _locator(locator) {}

AdvertisingManager::~AdvertisingManager() = default;

IServiceLocator& AdvertisingManager::Locator() const {
    return _locator ? *_locator : Quorlane::ServiceLocator();
}

IAdvertisingBlocker& AdvertisingManager::Blocker() {
    return *BlockerPtr();
}

// The same blocker goes to the providers and serves the lock calls, so it must be made only once.
// A missing consent manager is fine: the blocker then just doesn't follow a consent form.
std::shared_ptr<IAdvertisingBlocker> AdvertisingManager::BlockerPtr() {
    if (!_blocker) _blocker = std::make_shared<AdvertisingBlocker>(Locator().Resolve<IConsentManager>());
    return _blocker;
}

// A type listed as full-screen but without a provider counts as not showing.
bool AdvertisingManager::IsFullScreenAdShowing() const {
    for (AdType type : _fullScreenAdTypes) {
        auto it = _providers.find(type);
        if (it != _providers.end() && it->second->IsAdShowing()) return true;
    }
    return false;
}

engine::Routine AdvertisingManager::Initialize() {
    // IsInitialized returns this flag when no mediator is left to wait for, so an empty mediator
    // list is not taken for a finished start before this point.
    _initializeCalled = true;
    auto& locator = Locator();
    auto& settings = AdvertisingSettings::Instance();
    settings.ActiveLoadingAdModules = settings.LoadingAdModules();

    _events = locator.Resolve<IAdvertisingManagerEvents>();
    _collector = locator.Resolve<IAdvertisingEventsCollector>();
    _analytics = locator.Resolve<IMediationAnalyticsService>();
    _analyticsSupport = locator.Resolve<AdvertisingAnalyticsSupport>();
    // The counters subscribe before the providers are given the collector, so early ad requests
    // are counted and reported too.
    if (_analyticsSupport && _events) _analyticsSupport->Start(*_events, _analytics, Quorlane::Prefs());
    _replacement = locator.Resolve<IAdReplacementService>();
    // The set is looked up at each event, so a type added later through AddFullScreenAdType is
    // treated as full-screen from then on.
    if (_collector) _collector->SetFullScreenTest([this](AdType type) { return _fullScreenAdTypes.count(type) > 0; });

    for (auto& mediator : locator.ResolveMany<IAdvertisingMediator>())
        if (mediator && mediator->IsSupportedByCurrentPlatform()) _mediators.push_back(mediator);
    _reachability = locator.Resolve<IInternetReachabilityService>();
    FollowBlockerTriggers();

    for (auto& provider : locator.ResolveMany<AbstractAdvertisingProvider>()) {
        if (!provider) continue;
        // The first provider of a type wins; a later one is logged and dropped without being
        // initialized.
        if (_providers.count(provider->Type())) {
            Quorlane::Logger().LogError(
                fmt::format("Tried to duplicate ad type provider for AdType: {}", engine::EnumName(provider->Type())));
            continue;
        }
        provider->Initialize(_mediators, _collector, BlockerPtr(), _reachability, locator);
        _providers.emplace(provider->Type(), provider);
    }

    auto observer = locator.Resolve<IInitObserver>();
    for (auto& mediator : _mediators) {
        Quorlane::Logger().LogInfo("AdvertisingManager: " + mediator->MediationName() + " Initialization");
        // Observer and handler are attached before the start below, since a mediator may report
        // its outcome as soon as it is started.
        if (observer) observer->SubscribeToInitializer(mediator, ModuleType::Advertising, mediator->MediationName());
        // The handler is stored in the mediator's own event, so a shared pointer in it would make
        // the mediator keep itself alive.
        std::weak_ptr<IAdvertisingMediator> weak = mediator;
        mediator->OnServiceInitialized().Add([this, weak](IInitializable&, InitializationStatus status) {
            if (auto m = weak.lock(); m && _events)
                _events->MediationInitialized.Invoke(m->MediationName(), m->MediationVersion(), status);
        });
    }

    auto att = locator.Resolve<IAttService>();
    // Without a tracking service the mediators are started as if tracking were enabled.
    const bool tracking = att ? att->IsTrackingEnabled() : true;
    _servicesInitializer = std::make_unique<ServicesInitializer>();
    std::vector<std::shared_ptr<IInitializable>> services(_mediators.begin(), _mediators.end());
    // The mediators start one per frame; the first at once.
    engine::Routine start = _servicesInitializer->Initialize(std::move(services), tracking);
    // The start runs as a routine of its own while this one polls IsInitialized once per frame, so
    // Initialize ends only when the mediators are ready.
    if (auto routines = locator.Resolve<IRoutineRunner>())
        routines->Run(std::move(start));
    else
        Quorlane::Logger().LogError("AdvertisingManager: no routine runner to start the mediators");
    while (!IsInitialized()) co_await engine::NextFrame();
}

// One mediator that isn't ready keeps the whole manager from being ready.
bool AdvertisingManager::IsInitialized() const {
    for (const auto& mediator : _mediators)
        if (!mediator->IsInitialized()) return false;
    return _initializeCalled;
}

// Holds back all ad types, banners included, while a full-screen ad is up. The lock is taken at
// the attempt to show rather than at the opening, so a second ad can't be asked for in between.
// For a rewarded video that opens and closes, the lock lasts from AdTryShow to AdClosed.
void AdvertisingManager::FollowBlockerTriggers() {
    if (!_events) return;
    const std::string reason(IAdvertisingBlocker::FullScreenAdReason);
    _events->AdTryShow.Add([this, reason](const AdParams& p) {
        if (_fullScreenAdTypes.count(p.AdType)) Blocker().LockAllAdTypes(reason);
    });
    _events->AdOpened.Add([this, reason](const AdParams& p) {
        // A failed open has to release the lock here; a successful one keeps it until the ad
        // closes.
        if (_fullScreenAdTypes.count(p.AdType) && p.ActionResultType == static_cast<int>(AdActionResultType::Error))
            Blocker().UnlockAllAdTypes(reason);
    });
    _events->AdClosed.Add([this, reason](const AdParams& p) {
        if (_fullScreenAdTypes.count(p.AdType)) Blocker().UnlockAllAdTypes(reason);
    });
}

bool AdvertisingManager::IsAdTypeEnabled(AdType adType) const {
    auto it = _providers.find(adType);
    return it != _providers.end() && it->second->IsAdTypeEnabled();
}

AbstractAdvertisingProvider* AdvertisingManager::GetAdsProviderForAdType(AdType adType) const {
    auto it = _providers.find(adType);
    if (it != _providers.end()) return it->second.get();
    // Before initialization ends a provider may simply not be registered yet, so a miss is logged
    // as an error only afterwards.
    if (IsInitialized()) Quorlane::Logger().LogError(fmt::format("{} is not implemented!", engine::EnumName(adType)));
    return nullptr;
}

// Null means there is no replacement to consider. A lock on the requested type also rules out its
// replacement, so a blocked rewarded video can't come back as an interstitial.
AbstractAdvertisingProvider* AdvertisingManager::ReplacementProviderFor(AdType adType) const {
    if (!_replacement || (_blocker && !_blocker->IsAdAvailable(adType))) return nullptr;
    // Passed by reference for the service to fill in. It starts as the requested type, so a
    // service that leaves it alone ends up at the null return.
    AdType replacementType = adType;
    if (!_replacement->IsAdReplacementEnabled(adType, replacementType) || replacementType == adType) return nullptr;
    auto it = _providers.find(replacementType);
    return it == _providers.end() ? nullptr : it->second.get();
}

bool AdvertisingManager::IsAdTypeAvailable(AdType adType, const std::string& placement) const {
    auto it = _providers.find(adType);
    if (it == _providers.end()) return false;
    // The type's own ad is asked first; the flag tells a provider whether it is being asked as a
    // replacement.
    if (it->second->IsAdAvailable(placement, false)) return true;
    if (auto* replacement = ReplacementProviderFor(adType)) return replacement->IsAdAvailable(placement, true);
    return false;
}

std::string AdvertisingManager::GetPlacementForAdType(AdType adType) const {
    auto it = _providers.find(adType);
    return it == _providers.end() ? std::string() : it->second->Placement();
}

void AdvertisingManager::ValidateIntegration() {
    if (_mediators.empty()) {
        Quorlane::Logger().LogError("Empty list of available advertising services!");
        return;
    }
    for (auto& mediator : _mediators) {
        Quorlane::Logger().LogInfo("Start validating integration for " + mediator->MediationName());
        mediator->ValidateIntegration();
    }
}

void AdvertisingManager::TryShowAdByModule(AdType type, const std::string& placement, AdResultCallback callback) {
    // The callback goes in by const reference and is copied there, so it is still intact for the
    // normal path when no replacement is shown.
    if (TryShowReplacement(type, placement, callback)) return;
    auto it = _providers.find(type);
    if (it == _providers.end()) {
        // The caller gets an answer even for a type without a provider.
        if (callback) callback(AdActionResultType::NotAvailable);
        return;
    }
    AdShowParameters parameters;
    parameters.Placement = placement;
    parameters.ResultCallback = std::move(callback);
    it->second->ShowAd(std::move(parameters));
}

// True means the request was handed to a replacement and the caller must not show anything itself.
// False leaves the callback uncalled, so TryShowAdByModule can go on with it.
bool AdvertisingManager::TryShowReplacement(AdType type, const std::string& placement,
                                            const AdResultCallback& callback) {
    AbstractAdvertisingProvider* replacement = ReplacementProviderFor(type);
    if (!replacement) return false;
    auto it = _providers.find(type);
    AbstractAdvertisingProvider* original = it == _providers.end() ? nullptr : it->second.get();
    std::optional<AdReplacement> data;
    AdvertisingSourceBase* originalSource = nullptr;
    AbstractAdvertisingProvider* chosen =
        _replacement->ChooseAdvertisingProvider(original, replacement, placement, data, originalSource);
    // The service may still prefer the original provider, or give no usable replacement data;
    // either way the normal path takes over.
    if (!chosen || chosen == original || !data || data->Type == AdReplacementType::None) return false;

    const AdType replacementType = chosen->Type();
    const AdReplacementType kind = data->Type;
    AdShowParameters parameters;
    parameters.Placement = placement;
    parameters.AdReplacementData = data;
    // The result can arrive after this method has returned, so the values are captured by copy.
    // The provider pointer is owned by _providers and this is captured too, so the manager must
    // still be alive then.
    parameters.ResultCallback = [this, type, replacementType, kind, placement, callback, originalSource,
                                 original](AdActionResultType result) {
        switch (result) {
            case AdActionResultType::Success:
            case AdActionResultType::Skip:
                // A skipped replacement counts as used, just like a watched one, so the original
                // source is passed on for destruction in both cases.
                if (_replacement) _replacement->TryDestroyAd(originalSource, type, kind);
                if (callback) callback(result);
                return;
            case AdActionResultType::Error:
            case AdActionResultType::NoInternet:
            case AdActionResultType::NotAvailable:
            case AdActionResultType::Unknown: {
                Quorlane::Logger().LogError(fmt::format("[{}]: Failed to show replaced ad ({} -> {}): {}",
                                                        "AdvertisingManager", engine::EnumName(type),
                                                        engine::EnumName(replacementType), engine::EnumName(result)));
                if (!original) {
                    if (callback) callback(AdActionResultType::NotAvailable);
                    return;
                }
                // The fallback has no replacement data and carries the caller's callback directly,
                // so if the original fails as well, that result goes to the caller instead of
                // starting another round.
                AdShowParameters fallback;
                fallback.Placement = placement;
                fallback.ResultCallback = callback;
                original->ShowAd(std::move(fallback));
                return;
            }
        }
        Quorlane::Logger().LogError(
            fmt::format("[{}]: Unknown result: {}", "AdvertisingManager", static_cast<int>(result)));
    };
    // Sent before the show, so it records that a replacement was chosen, not that it was
    // displayed.
    if (_analytics) _analytics->SendAdReplaced(data->Data);
    chosen->ShowAd(std::move(parameters));
    return true;
}

void AdvertisingManager::TryHideAdByModule(AdType type, AdResultCallback callback) {
    if (auto* provider = GetAdsProviderForAdType(type)) provider->HideAd(std::move(callback));
}

// The four lock calls make the blocker if needed, so a lock set before Initialize is kept and
// applies to the providers later.
void AdvertisingManager::LockAd(AdType adType, const std::string& reason) {
    Blocker().LockAd(adType, reason);
}
void AdvertisingManager::LockAllAdTypes(const std::string& reason) {
    Blocker().LockAllAdTypes(reason);
}
void AdvertisingManager::UnlockAd(AdType adType, const std::string& reason) {
    Blocker().UnlockAd(adType, reason);
}
void AdvertisingManager::UnlockAllAdTypes(const std::string& reason) {
    Blocker().UnlockAllAdTypes(reason);
}

}  // namespace sdk
