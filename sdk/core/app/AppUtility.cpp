/*
 * Answers the cached-value calls from the SDK's preference store and takes the memory figure from
 * the process's own status text.
 */
#include "sdk/core/app/AppUtility.h"

#include "engine/platform/IPrefs.h"
#include "sdk/core/Quorlane.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sdk {

std::string AppUtility::GetCachedStringValue(std::string_view key) {
    return Quorlane::Prefs().GetString(key);
}

int AppUtility::GetCachedIntValue(std::string_view key) {
    return Quorlane::Prefs().GetInt(key);
}

std::int64_t AppUtility::ParseVmRssMb(std::string_view status) {
    const auto pos = status.find("VmRSS:");
    if (pos == std::string_view::npos) return 0;
    // The copy gives strtoll a terminated string; it skips the padding and stops at the unit.
    // "VmRSS:  204800 kB" gives 204800 / 1024 = 200, and anything below 1024 kB gives 0.
    const std::string rest(status.substr(pos + 6, 32));
    const long long kilobytes = std::strtoll(rest.c_str(), nullptr, 10);
    return kilobytes > 0 ? kilobytes / 1024 : 0;
}

std::int64_t AppUtility::GetRamUsedByAppMb() {
    std::ifstream file("/proc/self/status");
    if (!file) return 0;
    std::stringstream text;
    text << file.rdbuf();
    return ParseVmRssMb(text.str());
}

void AppUtility::ForceCrash(std::string_view message) {
    Quorlane::Logger().LogError("ForceCrash is not available on this platform: " + std::string(message));
}

}  // namespace sdk
