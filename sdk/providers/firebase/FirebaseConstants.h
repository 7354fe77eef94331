/*
 * Gathers the provider's fixed limits and texts as compile-time constants, with no state of its
 * own. FirebaseAnalyticsOverridesSettings uses the three limits as defaults.
 */
#pragma once
// The Firebase provider's own event and parameter names and its milestone limits.

namespace sdk {

struct FirebaseConstants {
    static constexpr int MaxNotifyLevel = 20;
    static constexpr int MaxInterstitialsCount = 15;
    static constexpr int MaxRewardedVideosCount = 10;

    // Events and parameters are identified by these exact texts, so changing one starts a separate
    // series in reports instead of renaming the old one.
    static constexpr const char* AdImpressionEventName = "ad_impression";
    static constexpr const char* CustomAdImpressionEventName = "custom_ad_impression";
    static constexpr const char* InterstitialWatchedEventName = "af_ad_interstitial";
    static constexpr const char* RewardedWatchedEventName = "af_ad_reward";

    static constexpr const char* AdPlatformParameter = "ad_platform";
    static constexpr const char* AdFormatParameter = "ad_format";
    static constexpr const char* AdSourceParameter = "ad_source";
    static constexpr const char* AdUnitNameParameter = "ad_unit_name";
    static constexpr const char* PlacementParameter = "placement";
    static constexpr const char* CurrencyParameter = "currency";
    static constexpr const char* ValueParameter = "value";
};

}  // namespace sdk
