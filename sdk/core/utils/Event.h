#pragma once
// The SDK's multicast callback: handlers run in the order they were added, over a snapshot, so a
// handler may remove itself or others (removed ones are skipped) and one added during a raise
// waits for the next raise. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sdk {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // 0 for an empty handler, which is not stored.
    Id Add(Handler handler) {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>(Entry{++_lastId, std::move(handler), true});
        _entries.push_back(std::move(entry));
        return _lastId;
    }

    bool Remove(Id id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->active = false;
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) {
        const auto snapshot = _entries;
        for (const auto& entry : snapshot)
            if (entry->active) entry->handler(args...);
    }

    void Clear() {
        for (auto& entry : _entries) entry->active = false;
        _entries.clear();
    }

    // The handlers present now, detached from later adds and removes.
    std::vector<Handler> Handlers() const {
        std::vector<Handler> out;
        for (const auto& entry : _entries)
            if (entry->active) out.push_back(entry->handler);
        return out;
    }

    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool active;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    Id _lastId = 0;
};

}  // namespace sdk
