#pragma once
// The engine-link side of the engine's deep-link service: its two URL records and the
// platform's "deep link activated" entry.

#include "sdk/core/deeplinks/EngineDeepLinkData.h"
#include "sdk/core/locator/TypeInfo.h"

#include <string_view>

namespace sdk {

class IEngineDeepLinkService {
public:
    virtual ~IEngineDeepLinkService() = default;
    virtual EngineDeepLinkData& Startup() = 0;
    virtual EngineDeepLinkData& Foreground() = 0;
    virtual void OnDeepLinkActivated(std::string_view url) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IEngineDeepLinkService);
