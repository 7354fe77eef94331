#pragma once
// The application's pause and focus as the SDK sees them, and the end of the SDK object.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

namespace sdk {

class IEngineEventsDispatcher {
public:
    virtual ~IEngineEventsDispatcher() = default;
    virtual Event<bool>& OnFocus() = 0;
    virtual Event<bool>& OnPause() = 0;
    virtual Event<>& OnDispatcherDestroy() = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsFocused() const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IEngineEventsDispatcher);
