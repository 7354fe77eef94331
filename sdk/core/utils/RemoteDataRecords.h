#pragma once
// The SDK's own remote data records (the performance switches live with the performance
// analytics). Each one's fields are listed with their remote keys and constructor defaults.

#include "sdk/core/utils/AbstractRemoteData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sdk {

// Per-provider analytics event filters, as JSON texts; follows every status change.
class FilterData final : public AbstractRemoteData<FilterData> {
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

    static RemoteFields DeclareFields() {
        return RemoteFieldTable<FilterData>()
            .Add("AppMetricaAnalyticsFilter", &FilterData::AppMetricaAnalyticsFilter, "AMEventsFilter")
            .Add("AppsFlyerAnalyticsFilter", &FilterData::AppsFlyerAnalyticsFilter, "AFEventsFilter")
            .Add("FirebaseAnalyticsFilter", &FilterData::FirebaseAnalyticsFilter, "FBSEventsFilter")
            .Add("VantricAnalyticsFilter", &FilterData::VantricAnalyticsFilter, "VantricEventsFilter");
    }
};

struct ABTest {
    std::string Name;
    std::string Group;
};

// The A/B groups of the device; filled by the A/B installer, never from keys.
class AbTestData final : public AbstractRemoteData<AbTestData> {
public:
    static constexpr bool IsPermanentRecord = false;

    std::vector<ABTest> ABTests;
};

// When the rate-us popup may first show and whether the store's own dialog is used.
class RemoteRateUsConfig final : public AbstractRemoteData<RemoteRateUsConfig> {
public:
    std::int32_t StartLevel = 0;
    bool ShowNative = false;

    static RemoteFields DeclareFields() {
        return RemoteFieldTable<RemoteRateUsConfig>()
            .Add("StartLevel", &RemoteRateUsConfig::StartLevel, "rateus_show_lvl")
            .Add("ShowNative", &RemoteRateUsConfig::ShowNative, "rateus_use_native");
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::FilterData, sdk::IRemoteConfigData);
QUORLANE_TYPE(sdk::AbTestData, sdk::IRemoteConfigData);
QUORLANE_TYPE(sdk::RemoteRateUsConfig, sdk::IRemoteConfigData);
