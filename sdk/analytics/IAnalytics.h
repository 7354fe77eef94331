#pragma once
// What every analytics provider service is to the pipeline. Event properties travel as a shared
// handle: a cached send repeats its call with the same map object and keeps it alive, global
// parameters are added in place, and a null handle (no map) stays distinct from an empty map.

#include "sdk/core/json/JsonValue.h"
#include "sdk/core/locator/TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>

namespace sdk {

using EventProperties = std::shared_ptr<JsonObject>;

// An empty map that no one else holds. A kept one, cleared, when one of the thread's kept maps
// has no other holder left (so the next event's properties reuse their storage), else a new one.
EventProperties MakeProperties();

inline EventProperties MakeProperties(JsonObject values) {
    return std::make_shared<JsonObject>(std::move(values));
}

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual std::string_view ServiceName() const = 0;
    virtual void SendEvent(const std::string& eventName, EventProperties properties, const EventProperties& custom,
                           bool force) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAnalytics);
