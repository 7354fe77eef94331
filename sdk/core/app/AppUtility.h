#pragma once
// Bridge to the publisher's native application helpers. Off the device the cached preference
// values are the SDK's own key-value store, where our consent stand-in writes the IABTCF_ strings
// the device's consent platform would; the API level is 0 and the RAM figure is the process's
// resident set (VmRSS in /proc/self/status; 0 where that cannot be read).

#include "sdk/core/app/IAppUtility.h"
#include "sdk/core/locator/TypeInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

class AppUtility final : public IAppUtility {
public:
    int ApiLevel() override { return 0; }
    std::string GetCachedStringValue(std::string_view key) override;
    int GetCachedIntValue(std::string_view key) override;
    std::int64_t GetRamUsedByAppMb() override;
    // The VmRSS line of a /proc status text, in whole megabytes; 0 without one.
    static std::int64_t ParseVmRssMb(std::string_view status);
    // A diagnostic aid of the device build; here it only logs.
    void ForceCrash(std::string_view message) override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppUtility, sdk::IAppUtility);
