/*
 * Keeps a provider's sends as closures in a bounded queue and runs them in order when SendAll is
 * called.
 */
#include "sdk/analytics/EventsCache.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

namespace sdk {

void EventsCache::Add(std::string_view eventName, std::function<void()> send) {
    if (_queue.size() >= MaxEvents) {
        _queue.pop_front();
        if (!_warnedFull) {
            _warnedFull = true;
            Quorlane::Logger().LogWarning(
                fmt::format("{}'s events cache is full ({} events): the oldest cached events are dropped", _serviceName,
                            MaxEvents));
        }
    }
    _queue.push_back(std::move(send));
    Quorlane::Logger().LogInfo(
        [&] { return fmt::format("Event '{}' was added in {}'s cache", eventName, _serviceName); });
}

void EventsCache::SendAll() {
    Quorlane::Logger().LogInfo("Sending all cached events for " + _serviceName);
    while (!_queue.empty()) {
        // The send is moved out and its slot removed before it runs, because it may call Add,
        // which changes the queue and can drop the front.
        auto send = std::move(_queue.front());
        _queue.pop_front();
        send();
    }
}

}  // namespace sdk
