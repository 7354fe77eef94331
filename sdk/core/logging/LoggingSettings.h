#pragma once
// The SDK logger's levels per build type (asset "LoggingSettings" in "Core") and the run-time
// override saved in the key-value store. The logger reads CurrentLogLevel once, when created.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/logging/LogLevel.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <optional>

namespace engine {
class IPrefs;
}

namespace sdk {

class LoggingSettings final : public SettingsScriptable<LoggingSettings> {
public:
    static constexpr std::string_view AssetName = "LoggingSettings";
    static constexpr std::string_view SettingsFolderName = "Core";

    // Levels: the saved override wins over the build type's level. A null store has no override.
    LogLevel CurrentLogLevel(const engine::IPrefs* prefs) const;
    // Release builds (NDEBUG) use the release level, other builds the debug-build level.
    LogLevel EnvironmentLogLevel() const;
    // Outside SDKs get verbose logging only at Info.
    bool IsExternalSdkInfoLogEnabled(const engine::IPrefs* prefs) const {
        return CurrentLogLevel(prefs) < LogLevel::Warning;
    }

    // Saved override: a name that does not parse counts as none. Setting none, or the release
    // level, deletes the key.
    std::optional<LogLevel> OverridenLogLevel(const engine::IPrefs* prefs) const;
    void SetOverridenLogLevel(engine::IPrefs* prefs, std::optional<LogLevel> level) const;

    // Fields
    LogLevel EditorLogLevel() const { return _editorLogLevel; }
    LogLevel DebugLogLevel() const { return _debugLogLevel; }
    LogLevel ReleaseLogLevel() const { return _releaseLogLevel; }
    bool IosDebugLogsInConsole() const { return _iosDebugLogsInConsole; }
    void SetReleaseLogLevel(LogLevel level) { _releaseLogLevel = level; }
    void SetDebugLogLevel(LogLevel level) { _debugLogLevel = level; }

    void Read(SettingsReader& reader);

private:
    LogLevel _editorLogLevel = LogLevel::Info;
    LogLevel _debugLogLevel = LogLevel::Info;
    LogLevel _releaseLogLevel = LogLevel::Warning;
    bool _iosDebugLogsInConsole = true;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::LoggingSettings);
