#include "sdk/services/eventfilters/EventFilter.h"

#include "sdk/core/Quorlane.h"

#include <nlohmann/json.hpp>

namespace sdk {

bool EventConfig::IsBlocked(std::string_view name) const {
    if (!BlockedEvents) return false;
    if (!_set) _set.emplace(BlockedEvents->begin(), BlockedEvents->end());
    return _set->find(name) != _set->end();
}

std::optional<EventConfig> EventConfig::Parse(std::string_view text, std::string& error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "the filter is not a JSON object";
        return std::nullopt;
    }
    EventConfig config;
    const auto member = json.find("BlockedEvents");
    if (member == json.end()) return config;
    if (member->is_null()) {
        config.BlockedEvents.reset();
        return config;
    }
    if (!member->is_array()) {
        error = "BlockedEvents is not an array";
        return std::nullopt;
    }
    for (const auto& name : *member) {
        if (!name.is_string()) {
            error = "BlockedEvents holds a value that is not a text";
            return std::nullopt;
        }
        config.BlockedEvents->push_back(name.get<std::string>());
    }
    return config;
}

EventFilter::EventFilter(std::shared_ptr<EventConfig> config) : _config(std::move(config)) {
    if (!_config) Quorlane::Logger().LogError("Events config is null. You should not create empty filter");
}

bool EventFilter::CanSendEvent(std::string_view eventName) const {
    return !_config || !_config->IsBlocked(eventName);
}

std::vector<std::string> EventFilter::GetBlockedEvents() const {
    if (!_config || !_config->BlockedEvents) return {};
    return *_config->BlockedEvents;
}

}  // namespace sdk
