#pragma once
// The root SDK settings (asset "QuorlaneSDKSettings" directly under assets/sdk/): the module
// switches and the core's privacy texts. Unlike the per-module assets it can be absent, and then
// Instance() gives nothing. Reached as Quorlane::Settings().

#include "sdk/core/privacy/PrivacyPolicySettings.h"
#include "sdk/core/settings/CoreSettings.h"
#include "sdk/core/settings/SettingsReader.h"

#include <memory>
#include <string>

namespace sdk {

class Settings {
public:
    static constexpr std::string_view ResourceName = "QuorlaneSDKSettings";

    // Loaded once and cached when found; null when the asset is absent or unreadable.
    static const Settings* Instance();
    static void Reset();

    std::string AppIcon;
    bool IsIconMigrated = true;
    CoreSettings Core;
    PrivacyPolicySettings PrivacyPolicy;

    void Read(SettingsReader& reader);
};

}  // namespace sdk
