#pragma once
// The cross-promotion module's settings asset (folder "CrossPromo"). Declared so far: the ad types
// it serves, which the analytics installers read.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/core/utils/AdType.h"

namespace sdk {

class CrossPromoSettings final : public SettingsScriptable<CrossPromoSettings> {
public:
    static constexpr std::string_view AssetName = "CrossPromoSettings";
    static constexpr std::string_view SettingsFolderName = "CrossPromo";

    // Cross-promotion ad types as flags: None 0 or Banner 4, the one kind the module shows.
    int SupportedAdModules = static_cast<int>(AdType::Banner);
    bool IsAdTypeEnabled(AdType type) const {
        const int bits = static_cast<int>(type);
        return (SupportedAdModules & bits) == bits;
    }

    void Read(SettingsReader& reader) { reader.Field("SupportedAdModules", SupportedAdModules); }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::CrossPromoSettings);
