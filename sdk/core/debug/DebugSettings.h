#pragma once
// The debug panel's settings: the module's asset ("DebugModuleSettings" in "Debug") and what the
// panel keeps in the key-value store.

#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/core/utils/Event.h"

#include <string>
#include <vector>

namespace engine {
class IPrefs;
}

namespace sdk {

class DebugModuleSettings final : public SettingsScriptable<DebugModuleSettings> {
public:
    static constexpr std::string_view AssetName = "DebugModuleSettings";
    static constexpr std::string_view SettingsFolderName = "Debug";

    // Raised with the new value when IsDebugEnabled changes.
    static Event<bool>& OnDebugAvailabilityStatusChanged();

    bool IsDebugEnabled() const { return _isDebugEnabled; }
    void SetDebugEnabled(bool value);
    bool ExpandDebugPanelByDefault = false;

    void Read(SettingsReader& reader) {
        reader.Field("Version", Version);
        reader.Field("IsDebugEnabled", _isDebugEnabled);
        reader.Field("ExpandDebugPanelByDefault", ExpandDebugPanelByDefault);
    }

private:
    bool _isDebugEnabled = true;
};

// "DebugFolding" (> 0: folded), "DebugFontSize" (30), "DebugModules" (> 0: on).
class DebugSettings {
public:
    static constexpr const char* FoldingKey = "DebugFolding";
    static constexpr const char* FontSizeKey = "DebugFontSize";
    static constexpr const char* ModulesKey = "DebugModules";
    static constexpr int DefaultFontSize = 30;

    explicit DebugSettings(engine::IPrefs& prefs) : _prefs(prefs) {}
    bool IsFolded() const;
    void SetFolded(bool folded);
    int FontSize() const;
    void SetFontSize(int size);
    bool AreModulesOn() const;
    void SetModulesOn(bool on);

private:
    engine::IPrefs& _prefs;
};

// The SDK's packages as "Package Versions" lists them.
struct PackageInfo {
    std::string Package;
    std::string DisplayName;
    std::string Version;
    // The display name without "QuorlaneSDK.".
    std::string DebugName() const;
};

struct PackageData {
    std::vector<PackageInfo> Packages;
};

}  // namespace sdk
