/*
 * Declares how level progress and three ad kinds reach GameAnalytics on top of the SDK's shared
 * analytics bases. The bases receive the notifications and hold the service; the overrides here
 * choose the typed status or action and add the fields. One class template covers banner,
 * interstitial and rewarded ads, with the differences settled at compile time from the ad type.
 * Its bodies are compiled once in the source file, so including this header does not instantiate
 * them.
 */
#pragma once
// Typed adapters of GameAnalytics for level progression and ads. The installer attaches none of
// them; they stay for a configuration that wants GameAnalytics' own progression and ad reports.

#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/providers/gameanalytics/IGameAnalyticsClient.h"

namespace sdk {

class GAGameEventsAnalytics final : public DeepGameEventsAnalytics {
public:
    // Both services pass to the base. The second has to implement IGameAnalytics as well, or
    // progression events are silently not sent.
    GAGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                          std::shared_ptr<IAnalytics> service);

    using DeepGameEventsAnalytics::NotifyLevelCompleted;
    void NotifyLevelStart(const LevelAnalyticsParams& params, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) override;

protected:
    // Only these three level events are declared as supported; a new one needs its bit here as
    // well as a progression status to map to.
    GameEventsMask SupportedEvents() const override {
        return GameEventsMask::LevelStart | GameEventsMask::LevelComplete | GameEventsMask::LevelFail;
    }
    bool IgnoreLastNotifiedLevelCompleteValue() const override { return true; }
    // Receives both outcomes: `completed` selects the Complete or the Fail status, and the name is
    // ignored.
    void SendLevelCompletedEvent(const std::string& name, EventProperties properties,
                                 const AnalyticsEventCustomParameters* custom, const LevelAnalyticsParams& params,
                                 bool completed) override;

private:
    // The shared end of the three level events. `properties` may be null, and so may `custom`.
    void SendProgression(GAProgressionStatus status, int level, EventProperties properties,
                         const AnalyticsEventCustomParameters* custom);
};

// The ad families over the counter bases; `Type` is the GameAnalytics ad type they report.
template <typename B, GAAdType Type>
class GAMediationAdsAnalytics : public B {
public:
    using B::B;

    void SendAdRequested(const MediationAdActionParams& p) override;
    void SendAdLoaded(const MediationAdActionParams& p) override;
    void SendAdShow(const MediationAdActionParams& p) override;
    void SendAdShowFailed(const MediationAdActionParams& p) override;
    // Typed only for rewarded ads; the other kinds keep the base's behaviour.
    void SendAdFullyWatched(const MediationAdActionParams& p) override;
    void SendAdClosed(const MediationAdActionParams& p) override;
    void SendAdClicked(const MediationAdActionParams& p) override;
    void SendAdTryShow(const MediationAdActionParams& p) override;
    void SendAdImpressionReceived(const MediationAdActionParams& p) override;

private:
    // Used in `if constexpr`, so each instantiation keeps only its own branch. Label knows no
    // banner name and must stay behind a check of IsBanner.
    static constexpr bool IsBanner = Type == GAAdType::Banner;
    static constexpr bool IsRewarded = Type == GAAdType::RewardedVideo;
    // "InterstitialAds" or "RewardedAds", the prefix of the lines of reports GameAnalytics lacks.
    static const char* Label() { return IsRewarded ? "RewardedAds" : "InterstitialAds"; }

    EventProperties AdProperties(const MediationAdActionParams& p, bool mediation) const;
    void SendGa(GAAdAction action, const MediationAdActionParams& p, const EventProperties& properties);
    void SendUnsupported(const char* operation, const std::string& eventName, const MediationAdActionParams& p);
};

using GAMediationBannerAdsAnalytics =
    GAMediationAdsAnalytics<AbstractMediationBannerAdsAnalyticsWithCounters, GAAdType::Banner>;
using GAMediationInterstitialAdsAnalytics =
    GAMediationAdsAnalytics<AbstractMediationInterstitialAdsAnalyticsWithCounters, GAAdType::Interstitial>;
using GAMediationRewardedAdsAnalytics =
    GAMediationAdsAnalytics<AbstractMediationRewardedAdsAnalyticsWithCounters, GAAdType::RewardedVideo>;

// Keeps including files from instantiating the template again; the source file holds the matching
// definitions.
extern template class GAMediationAdsAnalytics<AbstractMediationBannerAdsAnalyticsWithCounters, GAAdType::Banner>;
extern template class GAMediationAdsAnalytics<AbstractMediationInterstitialAdsAnalyticsWithCounters,
                                              GAAdType::Interstitial>;
extern template class GAMediationAdsAnalytics<AbstractMediationRewardedAdsAnalyticsWithCounters,
                                              GAAdType::RewardedVideo>;

}  // namespace sdk
