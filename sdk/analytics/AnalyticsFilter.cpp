/*
 * Keeps one event filter per service name, where storing again replaces the earlier one. A stored
 * null reads the same as a missing entry, so setting null lifts a provider's filter.
 */
#include "sdk/analytics/AnalyticsFilter.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

std::shared_ptr<IEventFilter> AnalyticsFilter::GetFilter(std::string_view serviceName) const {
    auto it = _filters.find(serviceName);
    return it == _filters.end() ? nullptr : it->second;
}

void AnalyticsFilter::SetFilterForService(std::string_view serviceName, std::shared_ptr<IEventFilter> filter) {
    if (!filter) {
        Quorlane::Logger().LogWarning("Set empty filter for " + std::string(serviceName) +
                                      ", check for proper json format of filter");
    } else {
        Quorlane::Logger().LogInfo([&] {
            std::string text = "Set filter for " + std::string(serviceName) + " with events:";
            for (const auto& name : filter->GetBlockedEvents()) text += " " + name + ";";
            return text;
        });
    }
    // The move comes last because the log text above still reads the filter's blocked events.
    _filters[std::string(serviceName)] = std::move(filter);
}

}  // namespace sdk
