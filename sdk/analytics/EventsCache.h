#pragma once
// The sends a provider service holds until it is initialized, oldest first. It keeps at most
// MaxEvents: a provider that never initializes (it reported Failed) would otherwise grow it for
// the whole run, so past the cap the oldest send is dropped, with one warning per cache.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace sdk {

class EventsCache {
public:
    static constexpr std::size_t MaxEvents = 1000;

    explicit EventsCache(std::string_view serviceName) : _serviceName(serviceName) {}

    void Add(std::string_view eventName, std::function<void()> send);
    // Runs the held sends from the front until none is left (a send may queue again).
    void SendAll();

    std::size_t Count() const { return _queue.size(); }
    const std::string& ServiceName() const { return _serviceName; }

private:
    std::string _serviceName;
    std::deque<std::function<void()>> _queue;
    bool _warnedFull = false;
};

}  // namespace sdk
