#pragma once
// The ads manager as the game core, the hero and the interface see it: whether a full-screen ad
// is showing, and the rewarded ads the HUD offers. The rewarded members have neutral bodies (no
// ad is ever loaded) until the ads services land.

#include "core/config/EAdsBlocker.h"
#include "core/config/EAdsPlacement.h"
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
    // The placement's rewarded ad was watched to the end (its completion handler) or cancelled.
    virtual engine::rx::Observable<engine::rx::Unit> RewardCompleted(EAdsPlacement) const { return {}; }
    virtual engine::rx::Observable<engine::rx::Unit> RewardCanceled(EAdsPlacement) const { return {}; }
    // --- Interstitials
    // Holds interstitials back for a reason while `add` is set (the settings panel, screens).
    virtual void AddRemoveBlocker(EAdsBlocker, bool /*add*/) {}
    // Seconds until the next interstitial is due; replays its current value.
    virtual engine::rx::Observable<float> SecondsToInterstitial() const { return {}; }
    // A request; the manager's own pacing decides whether one shows.
    virtual void ShowInterstitialVideo() {}
};

}  // namespace game
