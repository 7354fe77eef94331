#pragma once
// Counts shows per ad type and forwards every collector event, with the type's counters, to the
// mediation analytics service.

#include "sdk/ads/AdvertisingTypes.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/AdvertisingShowCounter.h"

#include <map>
#include <memory>

namespace engine {
class IPrefs;
}

namespace sdk {

class IAdvertisingManagerEvents;
class IMediationAnalyticsService;

class AdvertisingAnalyticsSupport {
public:
    AdvertisingAnalyticsSupport() = default;

    // Reads the saved lifetime counts and follows the collector's events.
    void Start(IAdvertisingManagerEvents& events, std::shared_ptr<IMediationAnalyticsService> analytics,
               engine::IPrefs& prefs);
    // Null for a type without a counter.
    const AdvertisingShowCounter* Counter(AdType type) const;

private:
    AdvertisingShowCounter* CounterOf(AdType type);
    using Send = void (IMediationAnalyticsService::*)(const MediationAdActionParams&);
    void Forward(const AdParams& params, Send send);

    std::map<AdType, AdvertisingShowCounter> _counters;
    std::shared_ptr<IMediationAnalyticsService> _analytics;
    bool _started = false;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AdvertisingAnalyticsSupport);
