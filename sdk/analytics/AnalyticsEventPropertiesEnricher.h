#pragma once
// The pipeline's parameter steps for providers that send outside it: the custom parameters meant
// for the service (the system value wins) and the service's global parameters, then the text map
// some outside SDKs take.

#include "sdk/analytics/AnalyticsEventCustomParameters.h"
#include "sdk/analytics/IAnalytics.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class AnalyticsEventPropertiesEnricher {
public:
    static EventProperties Enrich(std::string_view serviceName, EventProperties properties,
                                  const AnalyticsEventCustomParameters* custom);
    // None stays none; a value of none becomes the empty text.
    static std::optional<std::map<std::string, std::string>> ToStringMap(const EventProperties& properties);
};

}  // namespace sdk
