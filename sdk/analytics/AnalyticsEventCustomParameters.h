#pragma once
// Parameters a caller adds to one report, each addressed to the providers of its mask. Keys may
// repeat; when resolved for one provider a later entry overwrites an earlier one.

#include "sdk/analytics/AnalyticsServicesMask.h"
#include "sdk/analytics/IAnalytics.h"

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class AnalyticsEventCustomParameters {
public:
    struct Entry {
        std::string key;
        JsonValue value;
        AnalyticsServicesMask mask;
    };

    // A mask of None and an empty key are ignored.
    AnalyticsEventCustomParameters& Set(std::string key, JsonValue value, AnalyticsServicesMask mask);
    AnalyticsEventCustomParameters& Add(const JsonObject& values, AnalyticsServicesMask mask);

    // The entries for the service, in order, put into `destination` (cleared first; created when
    // null). Null when no entry matched.
    EventProperties ResolveFor(std::string_view serviceName, EventProperties destination) const;

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace sdk
