#pragma once
// A multicast callback that any thread may subscribe to and raise: handlers are added and removed
// under a lock and called over a snapshot taken under it, outside the lock.

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

template <typename... Args>
class LockedEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(_mutex);
        _handlers.emplace_back(++_lastId, std::move(handler));
        return _lastId;
    }
    bool Remove(Id id) {
        std::lock_guard lock(_mutex);
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first == id) {
                _handlers.erase(it);
                return true;
            }
        }
        return false;
    }
    void Invoke(Args... args) const {
        std::vector<std::pair<Id, Handler>> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _handlers;
        }
        for (const auto& entry : snapshot) entry.second(args...);
    }
    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<Id, Handler>> _handlers;
    Id _lastId = 0;
};

}  // namespace sdk
