/*
 * Holds the attribution provider's configurable values and the fixed strings its code shares.
 * AppsFlyerSettings is a singleton asset whose Read fills the members from a reader, key by key,
 * while AppsFlyerConstants is compile-time only and has no state. The purchase-connector switch is
 * the one value here with its own accessors, which work on its Android side.
 */
#pragma once
// The attribution provider's settings assets (folder "AppsFlyer") and the names its parts share.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <string>
#include <string_view>

namespace sdk {

class AppsFlyerSettings final : public SettingsScriptable<AppsFlyerSettings> {
public:
    static constexpr std::string_view AssetName = "AppsFlyerSettings";
    static constexpr std::string_view SettingsFolderName = "AppsFlyer";

    // A secret: handed to the SDK, never logged.
    PlatformSpecificStringSetting DevKey;
    // A plain string with no per-platform values, unlike DevKey.
    std::string IosAppId;
    PlatformSpecificBoolSetting PurchaseConnector;
    // The start request's answer goes to the service-response analytics.
    bool IsInitializationAnalyticsActive = false;
    // Where a cross-promotion click lands when the device is offline: base, app id, "?", query.
    std::string CrossPromoClickBaseUrl = "https://app.appsflyer.com/";
    std::string ProductName = "Mowland";

    // Asked both when the connector module is bound and on each successful purchase, so the two
    // follow the Android value alone.
    bool IsPurchaseConnectorEnabled() const { return PurchaseConnector.Android(); }
    void SetPurchaseConnectorEnabled(bool on) { PurchaseConnector.SetAndroid(on); }

    // The keys repeat the member names and belong to the stored format, so renaming one cuts it
    // off from values already saved. A new member needs a line here to be loaded.
    void Read(SettingsReader& reader) {
        reader.Field("DevKey", DevKey);
        reader.Field("IosAppId", IosAppId);
        reader.Field("PurchaseConnector", PurchaseConnector);
        reader.Field("IsInitializationAnalyticsActive", IsInitializationAnalyticsActive);
        reader.Field("CrossPromoClickBaseUrl", CrossPromoClickBaseUrl);
        reader.Field("ProductName", ProductName);
    }
};

// Literals have static storage, so these views stay valid for the whole run and may be kept
// without copying.
struct AppsFlyerConstants {
    static constexpr std::string_view ServiceName = "AppsFlyer";

    // Conversion data and deep links
    static constexpr std::string_view Idfa = "idfa";
    static constexpr std::string_view AdvertisingId = "advertising_id";
    static constexpr std::string_view IsFirstLaunch = "is_first_launch";
    static constexpr std::string_view DeepLinkValue = "deep_link_value";
    static constexpr std::string_view ClickEvent = "click_event";
    static constexpr std::string_view DeepLinkType = "deep_link_type";
    static constexpr std::string_view Link = "link";
    static constexpr std::string_view Scheme = "scheme";
    static constexpr std::string_view Host = "host";
    static constexpr std::string_view Path = "path";

    // Milestone limits of the default rules
    static constexpr int MaxLevels = 20;
    static constexpr int MaxInterstitials = 15;
    static constexpr int MaxRewardedVideos = 10;

    // Events and parameters
    static constexpr std::string_view LevelAchievedEvent = "af_level_achieved";
    static constexpr std::string_view LevelParameter = "af_level";
    static constexpr std::string_view InterstitialEvent = "af_ad_interstitial";
    static constexpr std::string_view RewardEvent = "af_ad_reward";
    static constexpr std::string_view RewardedCountParameter = "af_rewarded_count";
    static constexpr std::string_view CrossPromoImpressionEvent = "af_cross_promotion_impression";
    // A prefix of the impression event's name, "af_cross_promotion_impression", so compare whole
    // names rather than prefixes.
    static constexpr std::string_view CrossPromoClickEvent = "af_cross_promotion";
    static constexpr std::string_view AdSet = "af_adset";
    static constexpr std::string_view Ad = "af_ad";
    static constexpr std::string_view AdId = "af_ad_id";
    static constexpr std::string_view Campaign = "af_campaign";
    static constexpr std::string_view SiteId = "af_siteid";
    // Spelled without an inner underscore, as is "af_siteid", whereas "af_ad_id" has one; the
    // texts can't be derived from the constant names.
    static constexpr std::string_view AppId = "af_appid";
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppsFlyerSettings);
