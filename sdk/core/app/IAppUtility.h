#pragma once
// The publisher's native application helpers as the SDK calls them.

#include "sdk/core/locator/TypeInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

class IAppUtility {
public:
    virtual ~IAppUtility() = default;
    virtual int ApiLevel() = 0;
    // A text of the application's default preferences (where consent forms store their strings).
    virtual std::string GetCachedStringValue(std::string_view key) = 0;
    virtual int GetCachedIntValue(std::string_view key) = 0;
    virtual std::int64_t GetRamUsedByAppMb() = 0;
    virtual void ForceCrash(std::string_view message) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAppUtility);
