#pragma once
// A provider's blocked events as the remote configuration gives them: the JSON text
// {"BlockedEvents": [names]} read into an EventConfig, and the filter over it.

#include "sdk/analytics/AnalyticsFilter.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct EventConfig {
    // None: the text set the member to null (no filter). A missing member reads as empty.
    std::optional<std::vector<std::string>> BlockedEvents = std::vector<std::string>{};

    bool IsBlocked(std::string_view name) const;

    // The filter text; other members are ignored. None, with the reason, when it is not that shape.
    static std::optional<EventConfig> Parse(std::string_view text, std::string& error);

private:
    mutable std::optional<std::set<std::string, std::less<>>> _set;  // built on first use
};

class EventFilter final : public IEventFilter {
public:
    // A null config is logged; the filter then lets everything pass.
    explicit EventFilter(std::shared_ptr<EventConfig> config);

    // Exact, case-sensitive names.
    bool CanSendEvent(std::string_view eventName) const override;
    std::vector<std::string> GetBlockedEvents() const override;

private:
    std::shared_ptr<EventConfig> _config;
};

}  // namespace sdk
