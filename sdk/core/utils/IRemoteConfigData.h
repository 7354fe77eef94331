#pragma once
// A record the remote configuration fills; Updated fires after each fill.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

namespace sdk {

class IRemoteConfigData {
public:
    virtual ~IRemoteConfigData() = default;
    virtual Event<>& Updated() = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRemoteConfigData);
