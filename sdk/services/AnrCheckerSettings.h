/*
 * Holds what the watchdog can be tuned with: built-in defaults, the values passed to the checker,
 * and the asset that carries them with an on/off switch. Loading starts in the asset's Read, which
 * hands the nested block to the reader, and that block has a Read of its own naming each stored
 * field. The verbosity level has a name table, so it can be matched with text. Fields start from
 * the shared constants, so a default-built object is usable without an asset.
 */
#pragma once
// The watchdog's settings (asset "AnrCheckerSettings" in "AnrChecker").

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"

#include "engine/text/EnumNames.h"

namespace sdk {

enum class AnrCheckerAnalyticsVerbosityLevel { None = 0, Minimal = 1, All = 2 };

}  // namespace sdk

// The specialisation stands before CheckerSettings because it must be declared before the first
// code that makes the compiler instantiate EnumNames for this enum.
template <>
struct engine::EnumNames<sdk::AnrCheckerAnalyticsVerbosityLevel> {
    using L = sdk::AnrCheckerAnalyticsVerbosityLevel;
    static constexpr engine::EnumEntry<L> Entries[] = {{L::None, "None"}, {L::Minimal, "Minimal"}, {L::All, "All"}};
};

namespace sdk {

struct AnrCheckerConstants {
    static constexpr int CheckIntervalDefault = 1500;
    static constexpr int CheckTimeoutDefault = 2000;
    static constexpr int HealthCheckTimeoutDefault = 800;
    static constexpr bool ShouldLogAllThreads = false;
    static constexpr int DefaultMaxLinesNumberForStackTraceCache = 3;
    static constexpr AnrCheckerAnalyticsVerbosityLevel DefaultAnalyticsVerbosityLevel =
        AnrCheckerAnalyticsVerbosityLevel::Minimal;
};

class CheckerSettings {
public:
    CheckerSettings() = default;
    // LogLevel is not a parameter, so an object built this way starts at 1, with logging off,
    // until EnableLogging(true) sets it to 0.
    CheckerSettings(int checkInterval, int checkTimeout, int healthCheckTimeout, bool useAutoKilling,
                    bool useAutoRestart, bool logAllThreads, int maxLinesNumberForStackTraceCache,
                    AnrCheckerAnalyticsVerbosityLevel analyticsVerbosityLevel)
        : CheckInterval(checkInterval),
          CheckTimeout(checkTimeout),
          HealthCheckTimeout(healthCheckTimeout),
          UseAutoKilling(useAutoKilling),
          UseAutoRestart(useAutoRestart),
          LogAllThreads(logAllThreads),
          MaxLinesNumberForStackTraceCache(maxLinesNumberForStackTraceCache),
          AnalyticsVerbosityLevel(analyticsVerbosityLevel) {}

    int CheckInterval = AnrCheckerConstants::CheckIntervalDefault;
    int CheckTimeout = AnrCheckerConstants::CheckTimeoutDefault;
    int HealthCheckTimeout = AnrCheckerConstants::HealthCheckTimeoutDefault;
    bool UseAutoKilling = true;
    bool UseAutoRestart = true;
    bool LogAllThreads = AnrCheckerConstants::ShouldLogAllThreads;
    int MaxLinesNumberForStackTraceCache = AnrCheckerConstants::DefaultMaxLinesNumberForStackTraceCache;
    AnrCheckerAnalyticsVerbosityLevel AnalyticsVerbosityLevel = AnrCheckerConstants::DefaultAnalyticsVerbosityLevel;
    // 0: the watchdog may log; 1: it may not. Set at start-up from the logging settings.
    int LogLevel = 1;

    void EnableLogging(bool enabled) { LogLevel = enabled ? 0 : 1; }
    void SetAnalyticsVerbosityLevel(AnrCheckerAnalyticsVerbosityLevel level) { AnalyticsVerbosityLevel = level; }

    // The strings are the keys under which the values are stored, so renaming one cuts it off from
    // existing assets. LogLevel is left out on purpose of this list: it is a run-time value, not a
    // stored one.
    void Read(SettingsReader& reader) {
        reader.Field("CheckInterval", CheckInterval);
        reader.Field("CheckTimeout", CheckTimeout);
        reader.Field("HealthCheckTimeout", HealthCheckTimeout);
        reader.Field("UseAutoKilling", UseAutoKilling);
        reader.Field("UseAutoRestart", UseAutoRestart);
        reader.Field("LogAllThreads", LogAllThreads);
        reader.Field("MaxLinesNumberForStackTraceCache", MaxLinesNumberForStackTraceCache);
        reader.Field("AnalyticsVerbosityLevel", AnalyticsVerbosityLevel);
    }
};

class AnrCheckerSettings final : public SettingsScriptable<AnrCheckerSettings> {
public:
    static constexpr std::string_view AssetName = "AnrCheckerSettings";
    static constexpr std::string_view SettingsFolderName = "AnrChecker";

    bool IsEnabled = true;
    // The member has the same name as its type, hence the sdk:: qualifier; inside this class the
    // plain name means the member.
    sdk::CheckerSettings CheckerSettings;

    void Read(SettingsReader& reader) {
        reader.Field("IsEnabled", IsEnabled);
        reader.Field("CheckerSettings", CheckerSettings);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AnrCheckerSettings);
