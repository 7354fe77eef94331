#pragma once
// The advertising module's settings asset (folder "Advertising"): the ad types the game supports
// (which the analytics installers read too), which of them may load, and the two ad-replacement
// switches that remote values override. The asset carries the supported types and the switches;
// the loading fields keep their defaults here.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/core/utils/AdType.h"
#include "sdk/core/utils/Event.h"

namespace sdk {

class AdvertisingSettings final : public SettingsScriptable<AdvertisingSettings> {
public:
    static constexpr std::string_view AssetName = "AdvertisingSettings";
    static constexpr std::string_view SettingsFolderName = "Advertising";

    // Sources load ads whenever they can.
    bool IsAdAutoLoadingEnabled = true;
    // AdType flags; all three by default.
    int SupportedAdModules = 7;
    // Every bit of the type is supported.
    bool IsAdTypeEnabled(AdType type) const {
        const int bits = static_cast<int>(type);
        return (SupportedAdModules & bits) == bits;
    }

    bool IsAnyAdModuleSupported() const { return SupportedAdModules != 0; }

    // AdType flags allowed to load (as designed); setting them raises OnAdLoadingAllowanceChanged.
    int LoadingAdModules() const { return _loadingAdModules; }
    void SetLoadingAdModules(int types) {
        _loadingAdModules = types;
        OnAdLoadingAllowanceChanged.Invoke();
    }
    bool IsAdTypeCanBeLoaded(AdType type) const {
        const int bits = static_cast<int>(type);
        return (_loadingAdModules & bits) == bits;
    }
    Event<> OnAdLoadingAllowanceChanged;
    // Run time only: copied from LoadingAdModules at start-up, changed by the facade.
    int ActiveLoadingAdModules = 7;

    // Seconds the mediation banner waits after a cross-promotion banner was shown.
    float TimeBeforeLoadMediationBannerAfterCrossPromoShow = 1.0f;

    // A rewarded request may be served by an interstitial.
    PlatformSpecificBoolSetting IsRewardedInterstitialReplaceEnabled{true, true, true};
    // After a revenue replacement the loaded rewarded ad is destroyed.
    PlatformSpecificBoolSetting IsRewardedDestroyOnRevenueReplaceEnabled{true, true, true};

    void Read(SettingsReader& reader) {
        reader.Field("SupportedAdModules", SupportedAdModules);
        reader.Field("IsRewardedInterstitialReplaceEnabled", IsRewardedInterstitialReplaceEnabled);
        reader.Field("IsRewardedDestroyOnRevenueReplaceEnabled", IsRewardedDestroyOnRevenueReplaceEnabled);
    }

private:
    int _loadingAdModules = 7;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AdvertisingSettings);
