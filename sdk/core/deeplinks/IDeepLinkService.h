#pragma once
// A deep-link service, one per link source (the engine's own links, the attribution provider's):
// relays the activation and updates of its startup and last-foreground records.

#include "sdk/core/deeplinks/IDeepLinkData.h"
#include "sdk/core/locator/TypeInfo.h"

namespace sdk {

class IDeepLinkService {
public:
    virtual ~IDeepLinkService() = default;
    virtual void Initialise() = 0;
    virtual Event<IDeepLinkData&>& DeepLinkDataUpdated() = 0;
    virtual Event<IDeepLinkData&>& DeepLinkDataActivated() = 0;
    // Startup or Foreground record; any other type logs an error and gives null.
    virtual IDeepLinkData* GetDeepLinkData(DeepLinkType type) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IDeepLinkService);
