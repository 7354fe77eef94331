#pragma once
// Measures the SDK start-up (total, per module, per service) and publishes the result once
// start-up completes. Its clock is real time since InitStarted.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/IQuorlaneInitInfo.h"
#include "sdk/core/startup/ModuleInfo.h"
#include "sdk/core/startup/ModuleType.h"
#include "sdk/core/utils/Event.h"

#include <map>
#include <memory>
#include <string>

namespace sdk {

class IInitializable;

class IInitObserver {
public:
    virtual ~IInitObserver() = default;
    virtual Event<const IQuorlaneInitInfo&>& OnInitDataReady() = 0;
    virtual float CurrentTime() const = 0;
    virtual float InitStarted() = 0;
    virtual float InitCompleted() = 0;
    virtual float SetModuleUnitInitTime(ModuleType module, const std::string& name, float startTime,
                                        bool userDependent) = 0;
    virtual float SetModuleInitTime(ModuleType module, float startTime) = 0;
    virtual void SubscribeToInitializer(const std::shared_ptr<IInitializable>& service, ModuleType module,
                                        const std::string& serviceName) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IInitObserver);
