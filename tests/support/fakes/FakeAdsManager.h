#pragma once
// Rewarded and interstitial ads by hand: the loaded flag and each placement's availability are
// set by the test, shows are recorded, and Complete(placement) plays a watched-to-the-end ad;
// the interstitial countdown is a property to set.

#include "services/IAdsManager.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <map>
#include <set>
#include <vector>

namespace game::testing {

class FakeAdsManager final : public IAdsManager {
public:
    using IAdsManager::ShowRewardedVideo;
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const override { return playing; }
    engine::rx::Observable<bool> IsRewardedLoaded() const override { return loaded; }
    bool IsRewardedAdAvailable(EAdsPlacement placement) const override { return available.count(placement) > 0; }
    void ShowRewardedVideo(EAdsPlacement placement) override { shown.push_back(placement); }
    engine::rx::Observable<engine::rx::Unit> RewardCompleted(EAdsPlacement placement) const override {
        return completed[placement];
    }
    engine::rx::Observable<engine::rx::Unit> RewardCanceled(EAdsPlacement placement) const override {
        return canceled[placement];
    }
    void ShowInterstitialVideo() override { ++interstitials; }
    engine::rx::Observable<float> SecondsToInterstitial() const override { return seconds; }

    void Complete(EAdsPlacement placement) { completed[placement].Execute(); }

    engine::rx::ReactiveProperty<bool> playing{false};
    engine::rx::ReactiveProperty<bool> loaded{false};
    std::set<EAdsPlacement> available;
    std::vector<EAdsPlacement> shown;
    mutable std::map<EAdsPlacement, engine::rx::ReactiveCommand<engine::rx::Unit>> completed;
    mutable std::map<EAdsPlacement, engine::rx::ReactiveCommand<engine::rx::Unit>> canceled;
    int interstitials = 0;
    // Seconds until the next interstitial is due (far off unless set).
    engine::rx::ReactiveProperty<float> seconds{600.0f};
};

}  // namespace game::testing
