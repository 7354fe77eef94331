#pragma once
// A service inside a module that starts asynchronously and reports its outcome once it knows it
// (often from an outside SDK's callback, put back on the main thread first).

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/ModuleType.h"
#include "sdk/core/utils/Event.h"

#include <string_view>

namespace sdk {

class IInitializable {
public:
    virtual ~IInitializable() = default;

    virtual Event<IInitializable&>& OnServiceInitializationStart() = 0;
    virtual Event<IInitializable&, InitializationStatus>& OnServiceInitialized() = 0;
    // Higher starts first.
    virtual int Priority() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(bool isTrackingEnabled) = 0;
    // Stable short class name: orders equal priorities and names the service in log lines.
    virtual std::string_view ServiceName() const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IInitializable);
