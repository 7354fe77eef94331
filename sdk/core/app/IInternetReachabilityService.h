#pragma once
// The network reachability, watched every frame; an event per change.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include "engine/platform/Network.h"

namespace sdk {

class IInternetReachabilityService {
public:
    virtual ~IInternetReachabilityService() = default;
    virtual Event<engine::ENetworkReachability>& InternetReachabilityChanged() = 0;
    virtual engine::ENetworkReachability InternetReachability() const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IInternetReachabilityService);
