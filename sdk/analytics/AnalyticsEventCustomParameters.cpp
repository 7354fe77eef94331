/*
 * Gathers parameters as a flat list of masked entries and turns it into one provider's map at
 * report time. Set appends without looking for an earlier entry of the same key, so one key can
 * carry different values for different providers.
 */
#include "sdk/analytics/AnalyticsEventCustomParameters.h"

namespace sdk {

AnalyticsEventCustomParameters& AnalyticsEventCustomParameters::Set(std::string key, JsonValue value,
                                                                    AnalyticsServicesMask mask) {
    if (mask == AnalyticsServicesMask::None || key.empty()) return *this;
    _entries.push_back({std::move(key), std::move(value), mask});
    return *this;
}

AnalyticsEventCustomParameters& AnalyticsEventCustomParameters::Add(const JsonObject& values,
                                                                    AnalyticsServicesMask mask) {
    for (const auto& [key, value] : values) Set(key, value, mask);
    return *this;
}

EventProperties AnalyticsEventCustomParameters::ResolveFor(std::string_view serviceName,
                                                           EventProperties destination) const {
    if (destination) destination->Clear();
    bool any = false;
    for (const auto& entry : _entries) {
        if (!AnalyticsServicesMaskExtensions::IncludesService(entry.mask, serviceName)) continue;
        if (!destination) destination = MakeProperties();
        destination->Set(entry.key, entry.value);
        any = true;
    }
    // A destination passed in is not null even when nothing matched, so the flag decides. Callers
    // can then test the handle alone.
    return any ? destination : nullptr;
}

}  // namespace sdk
