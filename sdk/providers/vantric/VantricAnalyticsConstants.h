#pragma once
// The names the publisher's analytics provider sends beyond the shared vocabulary, and the texts
// of the rewarded-by-interstitial replacement reasons.

#include "sdk/ads/AdvertisingTypes.h"

#include <string>
#include <string_view>

namespace sdk {

struct VantricAnalyticsConstants {
    // Events
    static constexpr std::string_view QuorlaneSdkInitialized = "ql_sdk_init";
    static constexpr std::string_view CmpChoice = "cmp_choice";
    static constexpr std::string_view AppsFlyerId = "sdk_appsflyer_id";
    static constexpr std::string_view AppsFlyerIdChanged = "sdk_appsflyer_id_changed";
    static constexpr std::string_view FirebaseAppInstanceId = "sdk_fbs_app_instance_id";
    static constexpr std::string_view FirebaseAppInstanceIdChanged = "sdk_fbs_app_instance_id_changed";
    static constexpr std::string_view DeepLinkReceived = "appsflyer_deeplink_received";
    static constexpr std::string_view REWARDED_INTERSTITIAL_REPLACEMENT = "ad_reward_replaced_with_inter";

    // Parameters
    static constexpr std::string_view Num = "num";
    static constexpr std::string_view Time = "time";
    static constexpr std::string_view TcfString = "tcf_string";
    static constexpr std::string_view AdditionalConsents = "addtl_consents";
    static constexpr std::string_view TimeSinceStartup = "time_since_startup";
    static constexpr std::string_view SdkInitTime = "sdk_init_time";
    static constexpr std::string_view WithoutUserSdkInitTime = "sdk_init_time_no_user";
    static constexpr std::string_view ModulesInfo = "modules_info";
    static constexpr std::string_view InitTime = "init_time";
    static constexpr std::string_view WithoutUserInitTime = "init_time_no_user";
    static constexpr std::string_view AppsFlayerId = "appsflyer_device_id";
    static constexpr std::string_view FirebaseAppInstanceIdParameter = "app_instance_id";
    static constexpr std::string_view INTERSTITIAL_REVENUE = "revenue_inter";
    static constexpr std::string_view REWARDED_REVENUE = "revenue_rewarded";
    static constexpr std::string_view REPLACEMENT_REASON = "replacement_reason";

    // Save keys
    static constexpr std::string_view LegacyAppsFlyerUserId = "appsFlyerUserId";
    static constexpr std::string_view LegacyFirebaseUserId = "firebaseUserId";
    static constexpr std::string_view OldPrefsMigration = "Quorlane.VantricAnalytics.OldIdKeysMigrated";

    // "none" (logged as an error), "no_fill", "higher_ecpm"; any other value "Unknown" (logged).
    static std::string GetReplacementReasonStringValue(AdReplacementType type);
    // The same for the kind's name as the replacement data carries it ("None", "NoFill", "Revenue").
    static std::string GetReplacementReasonStringValue(std::string_view typeName);
};

}  // namespace sdk
