#pragma once
// The SDK start-up timings the observer publishes when start-up completes.

#include "sdk/core/startup/ModuleInfo.h"
#include "sdk/core/startup/ModuleType.h"

#include <map>

namespace sdk {

class IQuorlaneInitInfo {
public:
    virtual ~IQuorlaneInitInfo() = default;
    virtual float TimeSinceStartup() const = 0;
    virtual float InitTime() const = 0;
    virtual const std::map<ModuleType, ModuleInfo>& ModuleInfos() const = 0;
};

}  // namespace sdk
