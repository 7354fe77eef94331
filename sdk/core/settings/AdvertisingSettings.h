#pragma once
// The advertising module's settings asset (folder "Advertising"). Only the two ad-replacement
// switches that remote values override are declared so far.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"

namespace sdk {

class AdvertisingSettings final : public SettingsScriptable<AdvertisingSettings> {
public:
    static constexpr std::string_view AssetName = "AdvertisingSettings";
    static constexpr std::string_view SettingsFolderName = "Advertising";

    // A rewarded request may be served by an interstitial.
    PlatformSpecificBoolSetting IsRewardedInterstitialReplaceEnabled{true, true, true};
    // After a revenue replacement the loaded rewarded ad is destroyed.
    PlatformSpecificBoolSetting IsRewardedDestroyOnRevenueReplaceEnabled{true, true, true};

    void Read(SettingsReader& reader) {
        reader.Field("IsRewardedInterstitialReplaceEnabled", IsRewardedInterstitialReplaceEnabled);
        reader.Field("IsRewardedDestroyOnRevenueReplaceEnabled", IsRewardedDestroyOnRevenueReplaceEnabled);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AdvertisingSettings);
