#pragma once
// The platform's permission to track the user across apps. The desktop has no such request and
// binds no service; its users fall back on their own defaults.

#include "sdk/core/locator/TypeInfo.h"

#include "engine/core/Routine.h"

namespace sdk {

class IAttService {
public:
    virtual ~IAttService() = default;
    virtual bool IsTrackingEnabled() const = 0;
    virtual engine::Routine RequestAttAuthorization() = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAttService);
