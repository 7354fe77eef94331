/*
 * Joins the ad sources offered by mediators to the provider of their type and carries show
 * requests to one of them. A source is added at once if its mediator is ready, otherwise when the
 * mediator reports success. Adding it wires its events back to the provider, sorts the list again
 * and runs whatever was waiting for a source. A show request takes the first sorted source with an
 * ad. For full-screen ads the source's open or close report answers the caller later, while the
 * banner answers straight away and remembers that it is wanted.
 */
#include "sdk/ads/AdvertisingProviders.h"

#include "sdk/ads/AdvertisingBlocker.h"
#include "sdk/ads/AdvertisingEvents.h"
#include "sdk/ads/AdvertisingSource.h"
#include "sdk/ads/IAdvertisingMediator.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IInternetReachabilityService.h"
#include "sdk/core/settings/AdvertisingSettings.h"

#include <algorithm>

namespace sdk {

namespace {

template <typename T>
T* SourceAs(AdvertisingSourceBase& source) {
    return dynamic_cast<T*>(&source);
}

}  // namespace

AbstractAdvertisingProvider::~AbstractAdvertisingProvider() {
    // These subscriptions capture this, so a mediator that became ready after the provider was
    // gone would call into a destroyed object if they stayed.
    for (auto& [mediator, id] : _waiting) mediator->OnServiceInitialized().Remove(id);
    for (auto& unsubscribe : _unsubscribe) unsubscribe();
}

void AbstractAdvertisingProvider::Initialize(const std::vector<std::shared_ptr<IAdvertisingMediator>>& mediators,
                                             std::shared_ptr<IAdvertisingEventsCollector> events,
                                             std::shared_ptr<IAdvertisingBlocker> blocker,
                                             std::shared_ptr<IInternetReachabilityService> reachability,
                                             IServiceLocator& locator) {
    // The services are stored before the loop because AddSource may run inside it and already
    // needs _events.
    _blocker = std::move(blocker);
    _reachability = std::move(reachability);
    _events = std::move(events);
    for (const auto& mediator : mediators) {
        std::shared_ptr<AdvertisingSourceBase> offered;
        // The search runs to the end, so if a mediator offers several sources of this type, the
        // last one is taken.
        for (auto& source : mediator->SupportedAdsModules())
            if (source && source->Type() == Type()) offered = source;
        if (!offered) {
            Quorlane::Logger().LogInfo("There is no supported ads implementor modules for " +
                                       std::string(engine::EnumName(Type())));
            continue;
        }
        if (mediator->IsInitialized()) {
            AddSource(offered, locator);
            continue;
        }
        // Only the address is kept, so the locator has to outlive the wait for the mediator.
        auto* locatorPtr = &locator;
        const auto id = mediator->OnServiceInitialized().Add(
            [this, offered, locatorPtr](IInitializable&, InitializationStatus status) {
                // The subscription stays until the destructor, so a success after an earlier
                // failure still adds the source. A repeated success is stopped by the duplicate
                // test in AddSource.
                if (status == InitializationStatus::Success) AddSource(offered, *locatorPtr);
            });
        _waiting.emplace_back(mediator, id);
    }
}

void AbstractAdvertisingProvider::AddSource(std::shared_ptr<AdvertisingSourceBase> source, IServiceLocator& locator) {
    if (std::find(_sources.begin(), _sources.end(), source) != _sources.end()) return;
    _sources.push_back(source);
    // The collector is attached before Initialize because that call can already start the first
    // load, whose events it would otherwise miss. Dependencies are resolved in between, since
    // loading uses the runner and the settings.
    if (_events) _events->Attach(*source);
    source->ResolveDependencies(locator);
    source->Initialize();
    auto& e = source->Events();
    const auto opened = e.AdOpened.Add([this](const AdParams& p) { OnAdOpened(p); });
    const auto closed = e.AdClosed.Add([this](const AdParams& p) { OnAdClosed(p); });
    const auto priority = source->PriorityChanged().Add([this] { OnPriorityChanged(); });
    // The weak pointer keeps this clean-up from prolonging the source's life. If the source is
    // gone, its events went with it and there is nothing to remove.
    std::weak_ptr<AdvertisingSourceBase> weak = source;
    _unsubscribe.push_back([weak, opened, closed, priority] {
        if (auto s = weak.lock()) {
            s->Events().AdOpened.Remove(opened);
            s->Events().AdClosed.Remove(closed);
            s->PriorityChanged().Remove(priority);
        }
    });
    // Sorting comes before the queue is run: the waiting operations search _ordered and would not
    // find the new source otherwise.
    UpdateSourceOrder();
    // The queue is moved to a local first because an operation may call Schedule again, as
    // ShowBanner does when no source has an ad yet. The new entry then waits for the next source
    // instead of changing the deque being walked.
    auto scheduled = std::move(_scheduled);
    _scheduled.clear();
    for (auto& operation : scheduled) operation();
}

void AbstractAdvertisingProvider::UpdateSourceOrder() {
    _ordered = _sources;
    // Ties keep the order of joining: sources that joined with priorities 4, 0 and 4 are sorted as
    // 0, first 4, second 4.
    std::stable_sort(_ordered.begin(), _ordered.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    if (_ordered.empty()) {
        Quorlane::Logger().LogError("[Advertising] Something went wrong. AdvertisingSources has no sources");
        return;
    }
    // The smallest number sorts first, so if two sources share the top priority they must be the
    // first two entries.
    if (_ordered.size() > 1 && _ordered[0]->Priority() == AdvertisingPriority::TopPriority &&
        _ordered[1]->Priority() == AdvertisingPriority::TopPriority)
        Quorlane::Logger().LogWarning(
            "[Advertising] Multiple advertising sources have the same top priority. Next ad shown might be from the "
            "wrong source.");
}

void AbstractAdvertisingProvider::OnPriorityChanged() {
    UpdateSourceOrder();
}

void AbstractAdvertisingProvider::OnAdOpened(const AdParams& params) {
    // Only a failed opening ends the request here. After a good one the callback stays stored
    // until OnAdClosed.
    if (params.ActionResultType != static_cast<int>(AdActionResultType::Error)) return;
    _isAdShowing = false;
    Finish(AdActionResultType::Error);
}

void AbstractAdvertisingProvider::OnAdClosed(const AdParams& params) {
    // The flag drops before the callback runs, so a callback that asks for the next ad is not
    // refused because one is showing.
    _isAdShowing = false;
    Finish(static_cast<AdActionResultType>(params.ActionResultType));
}

void AbstractAdvertisingProvider::Finish(AdActionResultType result) {
    // The callback is taken out and cleared before the call. A second report for the same request
    // then finds nothing to answer, and a callback that starts a new show can store its own
    // without having it wiped afterwards.
    auto callback = std::move(_hideCallback);
    _hideCallback = nullptr;
    if (callback) callback(result);
}

AdvertisingSourceBase* AbstractAdvertisingProvider::IsAdAvailable(const std::string& placement,
                                                                  bool ignoreAdvertisingBlocker,
                                                                  bool& available) const {
    available = false;
    // A blocked type yields null before any source is asked. A missing blocker blocks nothing.
    if (!ignoreAdvertisingBlocker && _blocker && !_blocker->IsAdAvailable(Type())) return nullptr;
    AdvertisingSourceBase* source = TryGetAvailableAdSource(placement);
    available = source != nullptr;
    return source;
}

bool AbstractAdvertisingProvider::IsAdAvailable(const std::string& placement, bool ignoreAdvertisingBlocker) const {
    bool available = false;
    IsAdAvailable(placement, ignoreAdvertisingBlocker, available);
    return available;
}

AdvertisingSourceBase* AbstractAdvertisingProvider::TryGetAvailableAdSource(const std::string& placement) const {
    // Sources without an ad for this placement are passed over: with A at priority 0 but empty and
    // B at 4 with an ad, B is returned. The provider keeps ownership of the result.
    for (const auto& source : _ordered)
        if (source->IsAdAvailable(placement)) return source.get();
    return nullptr;
}

bool AbstractAdvertisingProvider::IsAdTypeEnabled() const {
    return AdvertisingSettings::Instance().IsAdTypeEnabled(Type());
}

bool AbstractAdvertisingProvider::IsOnline() const {
    // Without a reachability service the device counts as online, and so does every state except
    // NotReachable.
    return !_reachability || _reachability->InternetReachability() != engine::ENetworkReachability::NotReachable;
}

// --- Interstitial and rewarded

bool FullScreenAdvertisingProvider::IsAdAvailable(const std::string& placement, bool ignoreAdvertisingBlocker) const {
    if (!IsOnline()) return false;
    return AbstractAdvertisingProvider::IsAdAvailable(placement, ignoreAdvertisingBlocker);
}

void FullScreenAdvertisingProvider::ShowAd(AdShowParameters showParameters) {
    // Being offline is tested first so that the caller hears NoInternet rather than the general
    // NotAvailable.
    if (!IsOnline()) {
        if (showParameters.ResultCallback) showParameters.ResultCallback(AdActionResultType::NoInternet);
        return;
    }
    bool available = false;
    // The qualified name is needed because this class's two-argument IsAdAvailable hides the base
    // overload that hands back the source. Passing false keeps the blocker in force.
    AdvertisingSourceBase* source =
        AbstractAdvertisingProvider::IsAdAvailable(showParameters.Placement, false, available);
    if (!available || IsAdShowing() || Sources().empty()) {
        if (showParameters.ResultCallback) showParameters.ResultCallback(AdActionResultType::NotAvailable);
        return;
    }
    // All request state is set before the source is called. If the source reports a failed opening
    // during that call, OnAdOpened already finds the callback to answer and the flag to clear.
    SetHideCallback(showParameters.ResultCallback);
    SetPlacement(showParameters.Placement);
    SetAdShowing(true);
    ShowOnSource(*source, showParameters);
}

void FullScreenAdvertisingProvider::HideAd(AdResultCallback callback) {
    SetAdShowing(false);
    if (callback) callback(AdActionResultType::Error);
    Quorlane::Logger().LogError("HideAd method for " + std::string(ProviderName()) + " not implemented");
}

void InterstitialProvider::ShowOnSource(AdvertisingSourceBase& source, const AdShowParameters& parameters) {
    if (auto* interstitial = SourceAs<AbstractInterstitialSource>(source)) interstitial->ShowInterstitial(parameters);
}

void RewardedProvider::ShowOnSource(AdvertisingSourceBase& source, const AdShowParameters& parameters) {
    if (auto* rewarded = SourceAs<AbstractRewardedSource>(source)) rewarded->ShowRewardedVideo(parameters);
}

// --- Banner

BannerProvider::~BannerProvider() {
    // The handlers capture this and must go before the provider does. The blocker is still alive
    // here because the base class, destroyed later, shares its ownership.
    if (auto* blocker = Blocker()) {
        blocker->AdTypeBlocked().Remove(_blockedId);
        blocker->AdTypeUnblocked().Remove(_unblockedId);
    }
}

void BannerProvider::Initialize(const std::vector<std::shared_ptr<IAdvertisingMediator>>& mediators,
                                std::shared_ptr<IAdvertisingEventsCollector> events,
                                std::shared_ptr<IAdvertisingBlocker> blocker,
                                std::shared_ptr<IInternetReachabilityService> reachability, IServiceLocator& locator) {
    // The base call comes first because it stores the blocker that Blocker() returns below.
    AbstractAdvertisingProvider::Initialize(mediators, std::move(events), std::move(blocker), std::move(reachability),
                                            locator);
    if (auto* b = Blocker()) {
        _blockedId = b->AdTypeBlocked().Add([this](AdType type) {
            // This uses HideBanner and not HideAd, so _wanted survives and the unblocked handler
            // can bring the banner back.
            if (type == AdType::Banner) HideBanner(nullptr);
        });
        _unblockedId = b->AdTypeUnblocked().Add([this](AdType type) {
            if (type == AdType::Banner && _wanted) ShowBanner(nullptr);
        });
    }
}

void BannerProvider::ShowAd(AdShowParameters showParameters) {
    _wanted = true;
    // An empty placement keeps the one from the earlier request.
    if (!showParameters.Placement.empty()) SetPlacement(showParameters.Placement);
    // The request is answered once, by ShowBanner.
    ShowBanner(showParameters.ResultCallback);
}

void BannerProvider::ShowBanner(AdResultCallback callback) {
    bool available = false;
    AdvertisingSourceBase* found = AbstractAdvertisingProvider::IsAdAvailable(Placement(), false, available);
    auto* source = available ? dynamic_cast<AbstractBannerSource*>(found) : nullptr;
    if (!source) {
        // One waiting show is enough, however often the banner is asked for meanwhile.
        if (!_showScheduled) {
            _showScheduled = true;
            Schedule([this] {
                // Cleared before the retry, so that a retry which again finds no source can queue
                // the next one.
                _showScheduled = false;
                ShowBanner(nullptr);
            });
        }
        if (callback) callback(AdActionResultType::NotAvailable);
        return;
    }
    // The banner already on screen is left alone, so repeated requests do not make it show again.
    if (source == _active && IsAdShowing()) {
        if (callback) callback(AdActionResultType::Success);
        return;
    }
    // Another source now comes first, for example one raised from priority 4 to 0 while its ad is
    // ready. The old banner is hidden directly on its source, because the provider as a whole goes
    // on showing.
    if (_active && IsAdShowing()) _active->HideBanner();
    _active = source;
    SetAdShowing(true);
    AdShowParameters parameters;
    // Only the placement is handed on. The caller's callback is answered below without waiting for
    // a report from the source.
    parameters.Placement = Placement();
    source->ShowBanner(parameters);
    if (callback) callback(AdActionResultType::Success);
}

void BannerProvider::HideAd(AdResultCallback callback) {
    // Dropping the wish stops later priority changes and unblocking from showing the banner again.
    _wanted = false;
    HideBanner(std::move(callback));
}

void BannerProvider::HideBanner(AdResultCallback callback) {
    // Hiding a banner that is not showing counts as success, so callers may hide without checking
    // first.
    if (!IsAdShowing()) {
        if (callback) callback(AdActionResultType::Success);
        return;
    }
    if (_active) {
        SetAdShowing(false);
        _active->HideBanner();
        _active = nullptr;
        if (callback) callback(AdActionResultType::Success);
        return;
    }
    if (callback) callback(AdActionResultType::Error);
    Quorlane::Logger().LogInfo("No active banner showing");
}

void BannerProvider::OnAdOpened(const AdParams& params) {
    AbstractAdvertisingProvider::OnAdOpened(params);
    SetAdShowing(true);
    Finish(static_cast<AdActionResultType>(params.ActionResultType));
}

void BannerProvider::OnPriorityChanged() {
    UpdateSourceOrder();
    // A wanted banner is chosen again under the new order, which may move it to another source.
    if (_wanted) ShowBanner(nullptr);
}

}  // namespace sdk
