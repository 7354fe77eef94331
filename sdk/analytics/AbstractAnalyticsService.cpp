/*
 * Supplies pooled property maps and carries each event from merge to delivery. The SendEvent
 * overload taking masked parameters resolves them for this service, then calls the one that merges
 * a plain map, which calls the one that filters and then sends or caches. A cached entry calls
 * that last overload again when OnInitialized empties the cache, so the filter and the initialized
 * state are checked anew.
 */
#include "sdk/analytics/AbstractAnalyticsService.h"

#include "sdk/analytics/AnalyticsFilter.h"
#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/AnalyticsValueText.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace sdk {

namespace {

// The thread's kept property maps. A map someone keeps for long (a cached event, a buffer) is
// let go of in turn once the pool is full, so the pool keeps serving the short-lived ones. The
// pool tells when it is gone, so a report sent from a destructor at thread exit makes a new map.
struct KeptProperties {
    static constexpr std::size_t Limit = 16;
    std::vector<EventProperties> maps;
    std::size_t next = 0;
    ~KeptProperties() { Gone() = true; }
    // A separate thread_local with no destructor to run, so it can still be read once the pool is
    // destroyed.
    static bool& Gone() {
        thread_local bool gone = false;
        return gone;
    }
};

}  // namespace

EventProperties MakeProperties() {
    if (KeptProperties::Gone()) return std::make_shared<JsonObject>();
    thread_local KeptProperties kept;
    for (const auto& map : kept.maps) {
        // A count of one means only the pool holds the map. The returned copy raises it to two, so
        // later calls skip this map until its user lets go.
        if (map.use_count() == 1) {
            map->Clear();
            return map;
        }
    }
    auto fresh = std::make_shared<JsonObject>();
    if (kept.maps.size() < KeptProperties::Limit) {
        kept.maps.push_back(fresh);
    } else {
        // With all 16 maps in use, slot 0 is replaced first, and after slot 15 the index wraps:
        // (15 + 1) % 16 = 0. The dropped map lives on with its holders.
        kept.maps[kept.next] = fresh;
        kept.next = (kept.next + 1) % KeptProperties::Limit;
    }
    return fresh;
}

// The cache is built from the _serviceName member, which must therefore stay declared before
// _eventsCache.
AbstractAnalyticsService::AbstractAnalyticsService(std::string_view serviceName, IServiceLocator* locator)
    : _serviceName(serviceName),
      _customResolveBuffer(MakeProperties()),
      _eventsCache(_serviceName),
      _serviceLocator(locator) {}

IServiceLocator& AbstractAnalyticsService::Locator() const {
    return _serviceLocator ? *_serviceLocator : Quorlane::ServiceLocator();
}

std::shared_ptr<IAnalyticsFilter> AbstractAnalyticsService::Filter() {
    if (!_analyticsFilter) _analyticsFilter = Locator().Resolve<IAnalyticsFilter>();
    return _analyticsFilter;
}

std::shared_ptr<IAnalyticsGlobalParametersRegistry> AbstractAnalyticsService::Registry() {
    if (!_globalParametersRegistry) _globalParametersRegistry = Locator().Resolve<IAnalyticsGlobalParametersRegistry>();
    return _globalParametersRegistry;
}

void AbstractAnalyticsService::SendEvent(const std::string& eventName, EventProperties properties,
                                         const EventProperties& custom, bool force) {
    if (custom) {
        if (!properties) properties = MakeProperties();
        // Merges into the caller's own map: with properties {level: 3} and custom {level: 9, mode:
        // 1}, level stays 3 and mode is added.
        for (const auto& [key, value] : *custom) {
            if (const JsonValue* existing = properties->Find(key)) {
                Quorlane::Logger().LogError([&, &key = key, &value = value] {
                    return fmt::format(
                        "{}Custom parameter '{}' conflicts with a system parameter. Decision: keep system value '{}'. "
                        "Rejected custom source value '{}'.",
                        _serviceName, key, AnalyticsValueText(*existing), AnalyticsValueText(value));
                });
                continue;
            }
            properties->Set(key, value);
        }
    }
    SendEvent(eventName, std::move(properties), force);
}

void AbstractAnalyticsService::SendEvent(const std::string& eventName, EventProperties properties,
                                         const AnalyticsEventCustomParameters& custom, bool force) {
    auto resolved = custom.ResolveFor(_serviceName, _customResolveBuffer);
    // The buffer is reused by the next report; a send that waits in the cache must not see it change.
    if (resolved) resolved = MakeProperties(*resolved);
    SendEvent(eventName, std::move(properties), resolved, force);
}

void AbstractAnalyticsService::SendEvent(const std::string& eventName, EventProperties properties, bool force) {
    if (!ShouldSendEvent(eventName)) return;
    if (IsInitialized()) {
        // Globals come after the custom merge, so on a shared key a system or custom value wins
        // over a global one.
        if (auto registry = Registry()) properties = registry->GetFor(_serviceName).ApplyTo(std::move(properties));
        SendEventToService(eventName, properties, force);
        return;
    }
    // The entry shares the property map instead of copying it, so a change made by another holder
    // shows up in the replayed event.
    _eventsCache.Add(eventName, [this, eventName, properties, force] { SendEvent(eventName, properties, force); });
}

bool AbstractAnalyticsService::ShouldSendEvent(std::string_view eventName) {
    // all_of is true for an empty range, so an empty name counts as blank. The unsigned char
    // parameter matters because isspace is undefined for negative values.
    const bool blank =
        std::all_of(eventName.begin(), eventName.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) {
        Quorlane::Logger().LogError(_serviceName + " : has empty event name");
        return false;
    }
    if (auto filter = Filter()) {
        if (auto eventFilter = filter->GetFilterForAnalytics(*this);
            eventFilter && !eventFilter->CanSendEvent(eventName)) {
            Quorlane::Logger().LogInfo(
                [&] { return fmt::format("{} : {} was blocked by filter", _serviceName, eventName); });
            return false;
        }
    }
    return true;
}

void AbstractAnalyticsService::OnInitialized() {
    // The base step must come first: the replay goes through SendEvent, which puts an event back
    // in the cache while IsInitialized() is false.
    AbstractInitializable::OnInitialized();
    _eventsCache.SendAll();
}

}  // namespace sdk
