#pragma once
// The SDK's remote data records that the event filters and the A/B tests read (the performance
// switches live with the performance analytics).

#include "sdk/core/utils/AbstractRemoteData.h"

#include <string>
#include <vector>

namespace sdk {

// Per-provider analytics event filters, as JSON texts; follows every status change.
class FilterData final : public AbstractRemoteData {
public:
    static constexpr bool IsPermanentRecord = false;
    static constexpr const char* DefaultValue = "{\"BlockedEvents\":[\"\"]}";
    static constexpr const char* VantricDefaultFilter =
        "{\"BlockedEvents\":[\"ad_banner_request\",\"ad_inter_request\",\"ad_inter_response\",\"ad_inter_try_show\","
        "\"ad_inter_needed\",\"ad_reward_request\",\"ad_reward_response\",\"ad_reward_try_show\","
        "\"custom_ad_banner_request\",\"custom_ad_banner_response\",\"custom_ad_reward_request\","
        "\"custom_ad_reward_response\",\"custom_ad_inter_request\",\"custom_ad_inter_response\",\"screen_show\","
        "\"screen_action\",\"cmp_choice\",\"anr_detected\",\"anr_false_positive_detected\",\"remote_config_request\","
        "\"remote_config_response\",\"remote_config_response_error\",\"remote_config_update\"]}";

    std::string AppMetricaAnalyticsFilter = DefaultValue;
    std::string AppsFlyerAnalyticsFilter = DefaultValue;
    std::string FirebaseAnalyticsFilter = DefaultValue;
    std::string VantricAnalyticsFilter = VantricDefaultFilter;
};

struct ABTest {
    std::string Name;
    std::string Group;
};

// The A/B groups of the device; filled by the A/B installer, never from keys.
class AbTestData final : public AbstractRemoteData {
public:
    static constexpr bool IsPermanentRecord = false;

    std::vector<ABTest> ABTests;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::FilterData, sdk::IRemoteConfigData);
QUORLANE_TYPE(sdk::AbTestData, sdk::IRemoteConfigData);
