#pragma once
// Settings of the SDK core (asset "CoreModuleSettings" in "Core"): the application icon, the
// Android density-split switch, and how long start-up waits on one module before it moves on.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <string>

namespace sdk {

class CoreModuleSettings final : public SettingsScriptable<CoreModuleSettings> {
public:
    static constexpr std::string_view AssetName = "CoreModuleSettings";
    static constexpr std::string_view SettingsFolderName = "Core";

    std::string AppIcon;
    bool AndroidDensitySplit = false;
    // Seconds of real time, not counting time spent waiting on the player; <= 0 waits for good.
    float ModuleInitializationTimeout = 15.0f;

    void Read(SettingsReader& reader);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::CoreModuleSettings);
