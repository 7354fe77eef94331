#pragma once
// The Firebase provider's own ad and level families: impression revenue ("custom_ad_impression",
// and "ad_impression" unless the network is filtered out), milestone counts of watched
// interstitials and rewarded ads, and level milestones ("af_level_achieved" and the level).

#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/providers/firebase/FirebaseAnalyticsSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class FirebaseMediationAdsAnalytics final : public AbstractMediationAdsAnalytics<FirebaseAnalyticsOverridesSettings>,
                                            public IgnoringMediationAdsAnalytics {
public:
    FirebaseMediationAdsAnalytics(std::shared_ptr<IMediationAnalyticsService> mediation,
                                  std::shared_ptr<IAnalytics> analytics);

    const std::vector<std::string>& NetworksToIgnore() const { return _networksToIgnore; }

    void SendAdFullyWatched(const MediationAdActionParams& p) override;
    void SendAdImpressionReceived(const MediationAdActionParams& p) override;

private:
    bool IsIgnoredNetwork(const std::string& network) const;
    void Send(const std::string& name, EventProperties properties);

    std::vector<std::string> _networksToIgnore;
};

struct FirebaseGameEventsConstants : GameEventsConstants {
    FirebaseGameEventsConstants() { LevelCompleteEventName = "af_level_achieved"; }
};

class FirebaseGameEventsAnalytics final : public CoreProgressionAnalytics {
public:
    FirebaseGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                std::shared_ptr<IAnalytics> service, FirebaseGameEventsConstants constants,
                                EventsSequenceLogicSettings settings);

protected:
    // The level in the name, whether or not it was completed.
    std::string GetLevelCompleteEventName(const LevelAnalyticsParams& params, bool completed) const override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::FirebaseMediationAdsAnalytics, sdk::IMediationAdsAnalytics);
QUORLANE_TYPE(sdk::FirebaseGameEventsAnalytics, sdk::ICoreProgressionAnalytics);
