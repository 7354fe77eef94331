#pragma once
// Bridge to the publisher's native application helpers. Off the device every answer is the
// empty default: no cached preference texts, API level 0, no RAM figure.

#include "sdk/core/app/IAppUtility.h"
#include "sdk/core/locator/TypeInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

class AppUtility final : public IAppUtility {
public:
    int ApiLevel() override { return 0; }
    std::string GetCachedStringValue(std::string_view) override { return {}; }
    int GetCachedIntValue(std::string_view) override { return 0; }
    std::int64_t GetRamUsedByAppMb() override { return 0; }
    // A diagnostic aid of the device build; here it only logs.
    void ForceCrash(std::string_view message) override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppUtility, sdk::IAppUtility);
