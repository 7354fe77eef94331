#pragma once
// The mediation module's settings asset (folder "AppLovin"): the switch that lets the module
// install at all (shipped off: the desktop build shows its ads through the advertising module's
// own stand-in), the SDK key, the ad unit ids per ad type and the banner's look.

#include "sdk/providers/applovin/desktop/MaxSdk.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/core/utils/AdType.h"

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The ad unit ids of one ad type, tried in this order.
struct AppLovinAdModuleSettings {
    AdType Type = AdType::None;
    std::vector<std::string> AdUnitIds;

    void Read(SettingsReader& reader) {
        reader.Field("Type", Type);
        reader.Field("AdUnitIds", AdUnitIds);
    }
};

struct AppLovinColorSettings {
    float R = 0.0f, G = 0.0f, B = 0.0f, A = 0.0f;

    MaxColor ToMax() const { return {R, G, B, A}; }
    void Read(SettingsReader& reader) {
        reader.Field("R", R);
        reader.Field("G", G);
        reader.Field("B", B);
        reader.Field("A", A);
    }
};

class AppLovinSdkSettings final : public SettingsScriptable<AppLovinSdkSettings> {
public:
    static constexpr std::string_view AssetName = "AppLovinSdkSettings";
    static constexpr std::string_view SettingsFolderName = "AppLovin";
    // Only full-screen ads can be destroyed (RewardedVideo | Interstitial).
    static constexpr int AD_DESTROY_SUPPORTED_TYPES = 3;

    bool IsModuleEnabled = false;
    // A credential: handed to the mediation SDK, never logged.
    std::string SdkKey;
    std::vector<AppLovinAdModuleSettings> AdModulesSettings;
    MaxBannerPosition AppLovinBannerPosition = MaxBannerPosition::BottomCenter;
    AppLovinColorSettings BannerBackgroundColor;

    // The entry of the type, or null.
    const AppLovinAdModuleSettings* GetAdModuleSettingsForAdType(AdType type) const {
        for (const auto& entry : AdModulesSettings)
            if (entry.Type == type) return &entry;
        return nullptr;
    }
    static bool IsAdDestroyEnabled(AdType type) {
        const int bits = static_cast<int>(type);
        return bits != 0 && (AD_DESTROY_SUPPORTED_TYPES & bits) == bits;
    }

    void Read(SettingsReader& reader) {
        reader.Field("IsModuleEnabled", IsModuleEnabled);
        reader.Field("SdkKey", SdkKey);
        reader.Field("AdModulesSettings", AdModulesSettings);
        reader.Field("AppLovinBannerPosition", AppLovinBannerPosition);
        reader.Field("BannerBackgroundColor", BannerBackgroundColor);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppLovinSdkSettings);
