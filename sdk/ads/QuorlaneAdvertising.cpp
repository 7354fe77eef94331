/*
 * Re-raises the ad collector's events as static ones and passes static calls on to the manager
 * held by one active object. The static events live in a function-local store, apart from that
 * object, so game code can subscribe before it exists. The constructor hooks the collector and
 * records how to undo each hook, and Dispose runs those removals. Requests look up the manager at
 * the time of the call; SetAdLoadingStatus bypasses it and edits the settings.
 */
#include "sdk/ads/QuorlaneAdvertising.h"

#include "sdk/ads/AdvertisingEvents.h"
#include "sdk/ads/AdvertisingManager.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/settings/AdvertisingSettings.h"

namespace sdk {

namespace {

struct Statics {
    QuorlaneAdvertising* instance = nullptr;
    Event<> beforeFullScreen, afterFullScreen, rewarded;
    Event<AdType> loaded, tryShow, opened, showFailed, closed, clicked;
};

// Built on the first call, so code that subscribes during static initialisation still finds
// constructed events.
Statics& S() {
    static Statics statics;
    return statics;
}

constexpr const char* NotInitialised = "Advertising not initialised.";

bool IsResult(const AdParams& p, AdActionResultType result) {
    return p.ActionResultType == static_cast<int>(result);
}

}  // namespace

QuorlaneAdvertising::QuorlaneAdvertising(std::shared_ptr<IAdvertisingManager> manager,
                                         std::shared_ptr<IAdvertisingManagerEvents> events)
    : _manager(std::move(manager)), _events(std::move(events)) {
    // A second object made while one is active subscribes to nothing; otherwise game code would
    // get each ad event twice. Without a collector the object does not become the instance either,
    // even if it was given a manager.
    if (S().instance || !_events) return;
    auto& e = *_events;
    // Adds a handler and stores the matching removal. The removal holds a reference into the
    // collector, which _events keeps alive as long as this object.
    const auto on = [this](Event<const AdParams&>& event, std::function<void(const AdParams&)> handler) {
        const auto id = event.Add(std::move(handler));
        _unsubscribe.push_back([&event, id] { event.Remove(id); });
    };
    // A response can also report a failed load, so one whose result is Error raises nothing.
    on(e.AdRespond, [](const AdParams& p) {
        if (IsResult(p, AdActionResultType::Success)) S().loaded.Invoke(p.AdType);
    });
    on(e.AdTryShow, [](const AdParams& p) { S().tryShow.Invoke(p.AdType); });
    on(e.AdOpened, [](const AdParams& p) {
        if (IsResult(p, AdActionResultType::Success))
            S().opened.Invoke(p.AdType);
        else
            S().showFailed.Invoke(p.AdType);
    });
    on(e.AdClosed, [](const AdParams& p) {
        if (IsResult(p, AdActionResultType::Success) || IsResult(p, AdActionResultType::Skip))
            S().closed.Invoke(p.AdType);
    });
    on(e.AdClicked, [](const AdParams& p) { S().clicked.Invoke(p.AdType); });
    on(e.AdFullyWatched, [](const AdParams& p) {
        // An ad shown in place of a rewarded video still earns the reward: an Interstitial whose
        // OriginalAdType is RewardedVideo passes the check below, while one without replacement
        // data stops there.
        const bool replacedRewarded =
            p.AdReplacementData && p.AdReplacementData->OriginalAdType == AdType::RewardedVideo;
        if (!replacedRewarded && p.AdType != AdType::RewardedVideo) return;
        Quorlane::Logger().LogInfo("[QuorlaneAdvertising]: Invoke OnRewardedVideoAdRewarded");
        S().rewarded.Invoke();
    });
    const auto before = e.BeforeFullScreenAdOpened.Add([] { S().beforeFullScreen.Invoke(); });
    const auto after = e.AfterFullScreenAdOpened.Add([] { S().afterFullScreen.Invoke(); });
    _unsubscribe.push_back([&e, before, after] {
        e.BeforeFullScreenAdOpened.Remove(before);
        e.AfterFullScreenAdOpened.Remove(after);
    });
    S().instance = this;
}

// An object that never became the instance must leave the shared state alone. For the active one,
// Dispose has to run before the pointer is cleared, because it finds the removals through that
// pointer.
QuorlaneAdvertising::~QuorlaneAdvertising() {
    if (S().instance != this) return;
    Dispose();
    S().instance = nullptr;
}

Event<>& QuorlaneAdvertising::BeforeFullScreenAdOpened() {
    return S().beforeFullScreen;
}
Event<>& QuorlaneAdvertising::AfterFullScreenAdOpened() {
    return S().afterFullScreen;
}
Event<AdType>& QuorlaneAdvertising::OnAdLoaded() {
    return S().loaded;
}
Event<AdType>& QuorlaneAdvertising::OnAdTryShow() {
    return S().tryShow;
}
Event<AdType>& QuorlaneAdvertising::OnAdOpened() {
    return S().opened;
}
Event<AdType>& QuorlaneAdvertising::OnAdShowFailed() {
    return S().showFailed;
}
Event<AdType>& QuorlaneAdvertising::OnAdClosed() {
    return S().closed;
}
Event<AdType>& QuorlaneAdvertising::OnAdClicked() {
    return S().clicked;
}
Event<>& QuorlaneAdvertising::OnRewardedVideoAdRewarded() {
    return S().rewarded;
}

// Null when there is no instance or the instance was built with a null manager. The instance keeps
// ownership, so use the result at once and do not store it.
IAdvertisingManager* QuorlaneAdvertising::Manager() {
    return S().instance ? S().instance->_manager.get() : nullptr;
}

bool QuorlaneAdvertising::IsVideoAdsShowing() {
    auto* manager = Manager();
    return manager && manager->IsFullScreenAdShowing();
}

std::string QuorlaneAdvertising::RewardPlacement() {
    auto* manager = Manager();
    return manager ? manager->GetPlacementForAdType(AdType::RewardedVideo) : std::string();
}
std::string QuorlaneAdvertising::InterstitialPlacement() {
    auto* manager = Manager();
    return manager ? manager->GetPlacementForAdType(AdType::Interstitial) : std::string();
}
std::string QuorlaneAdvertising::BannerPlacement() {
    auto* manager = Manager();
    return manager ? manager->GetPlacementForAdType(AdType::Banner) : std::string();
}

bool QuorlaneAdvertising::IsAdAvailable(AdType adType, const std::string& placement) {
    auto* manager = Manager();
    return manager && manager->IsAdTypeAvailable(adType, placement);
}

void QuorlaneAdvertising::ShowRewardVideo(const std::string& placement, AdResultCallback resultAction) {
    if (auto* manager = Manager())
        manager->TryShowAdByModule(AdType::RewardedVideo, placement, std::move(resultAction));
    else
        Quorlane::Logger().LogError(NotInitialised);
}

void QuorlaneAdvertising::ShowInterstitialVideo(const std::string& placement, AdResultCallback resultAction) {
    if (auto* manager = Manager())
        manager->TryShowAdByModule(AdType::Interstitial, placement, std::move(resultAction));
    else
        Quorlane::Logger().LogError(NotInitialised);
}

void QuorlaneAdvertising::DisplayBanner(const std::string& placement, AdResultCallback resultAction) {
    if (auto* manager = Manager())
        manager->TryShowAdByModule(AdType::Banner, placement, std::move(resultAction));
    else
        Quorlane::Logger().LogError(NotInitialised);
}

void QuorlaneAdvertising::HideBanner(AdResultCallback resultAction) {
    if (auto* manager = Manager())
        manager->TryHideAdByModule(AdType::Banner, std::move(resultAction));
    else
        Quorlane::Logger().LogError(NotInitialised);
}

// Works without a manager. The type's value serves as a bit mask: if the setting is 6 and the
// type's value is 2, false gives 6 & ~2 = 4, and true then gives 4 | 2 = 6.
void QuorlaneAdvertising::SetAdLoadingStatus(AdType adType, bool canBeLoaded) {
    auto& settings = AdvertisingSettings::Instance();
    const int bits = static_cast<int>(adType);
    settings.ActiveLoadingAdModules =
        canBeLoaded ? (settings.ActiveLoadingAdModules | bits) : (settings.ActiveLoadingAdModules & ~bits);
}

// A lock asked for without a manager is not remembered, so the caller has to ask again once the
// instance exists.
void QuorlaneAdvertising::LockAd(AdType adType, const std::string& reason) {
    if (auto* manager = Manager())
        manager->LockAd(adType, reason);
    else
        Quorlane::Logger().LogInfo(NotInitialised);
}

void QuorlaneAdvertising::UnlockAd(AdType adType, const std::string& reason) {
    if (auto* manager = Manager())
        manager->UnlockAd(adType, reason);
    else
        Quorlane::Logger().LogInfo(NotInitialised);
}

void QuorlaneAdvertising::ValidateIntegration() {
    if (auto* manager = Manager()) manager->ValidateIntegration();
}

// With no instance this just clears the static events. The instance pointer stays set, so requests
// still reach the manager afterwards, but its ad events are no longer re-raised, since the
// constructor alone subscribes.
void QuorlaneAdvertising::Dispose() {
    auto& s = S();
    if (s.instance) {
        for (auto& unsubscribe : s.instance->_unsubscribe) unsubscribe();
        // Emptied so that a second Dispose, such as the destructor's, does not repeat the
        // removals.
        s.instance->_unsubscribe.clear();
    }
    s.loaded.Clear();
    s.tryShow.Clear();
    s.opened.Clear();
    s.showFailed.Clear();
    s.closed.Clear();
    s.clicked.Clear();
    s.rewarded.Clear();
}

}  // namespace sdk
