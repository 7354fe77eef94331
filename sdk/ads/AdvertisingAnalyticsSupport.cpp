/*
 * Subscribes to the advertising events and turns them into calls on the mediation analytics
 * service, with the show counters of the ad type attached. Start has to run first: it makes the
 * counters and adds the handlers. In a handler that also changes a counter, Forward runs before
 * the change, so the report carries the counts as they stood before the event it describes. The
 * handlers capture this and are not removed here, so the object has to outlive the events it
 * follows.
 */
#include "sdk/ads/AdvertisingAnalyticsSupport.h"

#include "sdk/ads/AdvertisingEvents.h"

#include "sdk/analytics/MediationAnalytics.h"

namespace sdk {

void AdvertisingAnalyticsSupport::Start(IAdvertisingManagerEvents& events,
                                        std::shared_ptr<IMediationAnalyticsService> analytics, engine::IPrefs& prefs) {
    // A second run would add the handlers again, and one event would then be counted and sent
    // twice.
    if (_started) return;
    _started = true;
    _analytics = std::move(analytics);
    for (AdType type : {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner})
        _counters.emplace(type, AdvertisingShowCounter(type, prefs));

    using S = IMediationAnalyticsService;
    events.AdRequested.Add([this](const AdParams& p) { Forward(p, &S::SendAdRequested); });
    events.AdRespond.Add([this](const AdParams& p) {
        const bool success = p.ActionResultType == static_cast<int>(AdActionResultType::Success);
        Forward(p, success ? &S::SendAdLoaded : &S::SendAdLoadFailed);
        // A failed load is counted for whichever type has a counter. A successful load counts as a
        // show only for a banner; the other types wait for AdClosed.
        if (auto* counter = CounterOf(p.AdType)) {
            if (!success)
                counter->AdLoadFailed();
            else if (p.AdType == AdType::Banner)
                counter->AdSuccessfullyShown();
        }
    });
    events.AdTryShow.Add([this](const AdParams& p) { Forward(p, &S::SendAdTryShow); });
    events.AdOpened.Add([this](const AdParams& p) {
        const bool success = p.ActionResultType == static_cast<int>(AdActionResultType::Success);
        Forward(p, success ? &S::SendAdShow : &S::SendAdShowFailed);
    });
    events.AdClosed.Add([this](const AdParams& p) {
        Forward(p, &S::SendAdClosed);
        // Banners are left out because their show was already counted on load; counting here too
        // would make one banner two shows.
        if (auto* counter = CounterOf(p.AdType); counter && p.AdType != AdType::Banner) counter->AdSuccessfullyShown();
    });
    events.AdClicked.Add([this](const AdParams& p) { Forward(p, &S::SendAdClicked); });
    events.AdFullyWatched.Add([this](const AdParams& p) {
        Forward(p, &S::SendAdFullyWatched);
        if (auto* counter = CounterOf(p.AdType)) counter->AdFullyWatched();
    });
    events.ImpressionDataReceived.Add([this](const AdParams& p) { Forward(p, &S::SendAdImpressionReceived); });
    events.AdTryDestroy.Add([this](const AdParams& p) { Forward(p, &S::SendAdTryDestroy); });
    events.AdDestroy.Add([this](const AdParams& p) {
        Forward(p, &S::SendAdDestroy);
        if (auto* counter = CounterOf(p.AdType)) counter->AdDestroyed();
    });
    events.AdDestroyFailed.Add([this](const AdParams& p) { Forward(p, &S::SendAdDestroyFailed); });
    events.MediationInitialized.Add(
        [this](const std::string& mediation, const std::string& version, InitializationStatus status) {
            // This event has no AdParams and so bypasses Forward, which is why it needs its own
            // null test.
            if (!_analytics) return;
            if (status == InitializationStatus::Failed)
                _analytics->SendMediationInitFail(mediation, version);
            else
                _analytics->SendMediationInitSuccess(mediation, version);
        });
}

const AdvertisingShowCounter* AdvertisingAnalyticsSupport::Counter(AdType type) const {
    auto it = _counters.find(type);
    return it == _counters.end() ? nullptr : &it->second;
}

AdvertisingShowCounter* AdvertisingAnalyticsSupport::CounterOf(AdType type) {
    auto it = _counters.find(type);
    return it == _counters.end() ? nullptr : &it->second;
}

// The member pointer picks the service method, so the null test and the counter stamping are
// written once for all the ad events.
void AdvertisingAnalyticsSupport::Forward(const AdParams& params, Send send) {
    if (!_analytics) return;
    // The event's parameters are const and shared with its other listeners, so the counters go
    // into a copy. A type without a counter is still sent, just without counts.
    AdParams withCounters = params;
    if (const auto* counter = Counter(params.AdType)) withCounters.SetCounters(*counter);
    ((*_analytics).*send)(withCounters);
}

}  // namespace sdk
