#pragma once
// The advertising module's settings asset (folder "Advertising"). Declared so far: the ad types
// the game supports (which the analytics installers read) and the two ad-replacement switches
// that remote values override.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/core/utils/AdType.h"

namespace sdk {

class AdvertisingSettings final : public SettingsScriptable<AdvertisingSettings> {
public:
    static constexpr std::string_view AssetName = "AdvertisingSettings";
    static constexpr std::string_view SettingsFolderName = "Advertising";

    // AdType flags; all three by default.
    int SupportedAdModules = 7;
    // Every bit of the type is supported.
    bool IsAdTypeEnabled(AdType type) const {
        const int bits = static_cast<int>(type);
        return (SupportedAdModules & bits) == bits;
    }

    // A rewarded request may be served by an interstitial.
    PlatformSpecificBoolSetting IsRewardedInterstitialReplaceEnabled{true, true, true};
    // After a revenue replacement the loaded rewarded ad is destroyed.
    PlatformSpecificBoolSetting IsRewardedDestroyOnRevenueReplaceEnabled{true, true, true};

    void Read(SettingsReader& reader) {
        reader.Field("SupportedAdModules", SupportedAdModules);
        reader.Field("IsRewardedInterstitialReplaceEnabled", IsRewardedInterstitialReplaceEnabled);
        reader.Field("IsRewardedDestroyOnRevenueReplaceEnabled", IsRewardedDestroyOnRevenueReplaceEnabled);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AdvertisingSettings);
