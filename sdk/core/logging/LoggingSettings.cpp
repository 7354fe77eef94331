/*
 * Picks the log level in two steps: an override saved in the key-value store, else the level
 * chosen when the code was compiled. Nothing is cached here, so each query reads the store again
 * and sees a change made through SetOverridenLogLevel.
 */
#include "sdk/core/logging/LoggingSettings.h"

#include "sdk/core/logging/LoggingConstants.h"

#include "engine/platform/IPrefs.h"

namespace sdk {

LogLevel LoggingSettings::CurrentLogLevel(const engine::IPrefs* prefs) const {
    return OverridenLogLevel(prefs).value_or(EnvironmentLogLevel());
}

LogLevel LoggingSettings::EnvironmentLogLevel() const {
#ifdef NDEBUG
    return _releaseLogLevel;
#else
    return _debugLogLevel;
#endif
}

std::optional<LogLevel> LoggingSettings::OverridenLogLevel(const engine::IPrefs* prefs) const {
    // The null test has to come first, because HasKey is called through the same pointer.
    if (prefs == nullptr || !prefs->HasKey(LoggingConstants::LogLevelPlayerPrefsKey)) return std::nullopt;
    return ParseLogLevelName(prefs->GetString(LoggingConstants::LogLevelPlayerPrefsKey));
}

void LoggingSettings::SetOverridenLogLevel(engine::IPrefs* prefs, std::optional<LogLevel> level) const {
    if (prefs == nullptr) return;
    if (!level || *level == _releaseLogLevel) {
        prefs->DeleteKey(LoggingConstants::LogLevelPlayerPrefsKey);
        return;
    }
    // Saved as the enum's name, since OverridenLogLevel parses a name back; the two spellings must
    // stay in step.
    prefs->SetString(LoggingConstants::LogLevelPlayerPrefsKey, engine::EnumName(*level));
}

void LoggingSettings::Read(SettingsReader& reader) {
    reader.Field("EditorLogLevel", _editorLogLevel);
    reader.Field("DebugLogLevel", _debugLogLevel);
    reader.Field("ReleaseLogLevel", _releaseLogLevel);
    reader.Field("IosDebugLogsInConsole", _iosDebugLogsInConsole);
}

}  // namespace sdk
