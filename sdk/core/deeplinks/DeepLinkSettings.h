#pragma once
// Deep-link URL prefixes of the application (asset "DeepLinkSettings" in "Core").

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"

namespace sdk {

class DeepLinkSettings final : public SettingsScriptable<DeepLinkSettings> {
public:
    static constexpr std::string_view AssetName = "DeepLinkSettings";
    static constexpr std::string_view SettingsFolderName = "Core";

    PlatformSpecificStringListSetting Prefixes;

    void Read(SettingsReader& reader) { reader.Field("Prefixes", Prefixes); }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::DeepLinkSettings);
