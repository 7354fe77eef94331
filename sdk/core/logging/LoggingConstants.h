#pragma once
// Keys of the SDK logger's saved state.

#include <string_view>

namespace sdk {

struct LoggingConstants {
    // Saved override of the log level, as the level's name ("Info", "None", ...).
    static constexpr std::string_view LogLevelPlayerPrefsKey = "QuorlaneSDK.Logging.LogLevel";
};

}  // namespace sdk
