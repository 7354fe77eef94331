#pragma once
// The ads manager as the game core, the hero and the interface see it: whether a full-screen ad
// is showing, the rewarded ads the HUD and the screens offer, and the interstitial pacing. The
// defaults are neutral (no ad is ever loaded) for fakes that need only part of it.

#include "core/config/EAdsBlocker.h"
#include "core/config/EAdsPlacement.h"
#include "core/utils/RewardedType.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"

namespace game {

class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    // True while an interstitial or rewarded ad is shown; replays its current value.
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const = 0;

    // --- Rewarded ads
    // A rewarded ad is loaded; replays its current value.
    virtual engine::rx::Observable<bool> IsRewardedLoaded() const { return {}; }
    virtual bool IsRewardedAdAvailable(EAdsPlacement) const { return false; }
    virtual void ShowRewardedVideo(EAdsPlacement) {}
    // Keeps what the ad grants for the completion, then shows as above.
    virtual void ShowRewardedVideo(EAdsPlacement placement, const RewardedType&) { ShowRewardedVideo(placement); }
    // The placement's rewarded ad was watched to the end (its completion handler) or cancelled.
    virtual engine::rx::Observable<engine::rx::Unit> RewardCompleted(EAdsPlacement) const { return {}; }
    virtual engine::rx::Observable<engine::rx::Unit> RewardCanceled(EAdsPlacement) const { return {}; }
    // The same, carrying what the ad grants.
    virtual engine::rx::Observable<RewardedType> GetRewardCompletionHandler(EAdsPlacement) { return {}; }
    virtual engine::rx::Observable<RewardedType> OnCanceled(EAdsPlacement) { return {}; }
    // Free mode: rewarded requests complete at once, without an ad.
    virtual bool IsRewardedFree() const { return false; }
    virtual void SetRewardedFree(bool) {}

    // --- Interstitials
    // Holds interstitials back for a reason while `add` is set (the settings panel, screens).
    virtual void AddRemoveBlocker(EAdsBlocker, bool /*add*/) {}
    // Seconds until the next interstitial is due; replays its current value.
    virtual engine::rx::Observable<float> SecondsToInterstitial() const { return {}; }
    // A request; the manager's own pacing decides whether one shows.
    virtual void ShowInterstitialVideo() {}
    // An interstitial is loaded; replays its current value.
    virtual engine::rx::Observable<bool> IsInterstitialLoaded() const { return {}; }
    virtual bool IsInterstitialAdAvailable(EAdsPlacement) const { return false; }
    // After an interstitial closed.
    virtual engine::rx::Observable<engine::rx::Unit> OnShowInterstitialComplete() const { return {}; }
};

}  // namespace game
