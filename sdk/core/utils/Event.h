#pragma once
// The SDK's multicast callback: handlers run in the order they were added, over a snapshot, so a
// handler may remove itself or others (removed ones are skipped) and one added during a raise
// waits for the next raise. Main thread only. The snapshots' storage is kept per thread and
// reused, so a raise allocates nothing once warmed up, nested raises and a raise that destroys
// its event included.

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
        if (_entries.empty()) return;
        Snapshot snapshot(_entries);
        for (const auto& entry : snapshot.entries)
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
    using Entries = std::vector<std::shared_ptr<Entry>>;

    // A copy of the entries in a vector taken from the thread's spares and handed back cleared;
    // it lives on the raise's stack, so the event may go while its handlers run.
    struct Snapshot {
        explicit Snapshot(const Entries& from) {
            if (auto* spares = Spares(); spares && !spares->empty()) {
                entries = std::move(spares->back());
                spares->pop_back();
            }
            entries.assign(from.begin(), from.end());
        }
        ~Snapshot() {
            entries.clear();
            if (auto* spares = Spares()) spares->push_back(std::move(entries));
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        Entries entries;
    };
    struct SparePool {
        std::vector<Entries> spares;
        ~SparePool() { Gone() = true; }
    };
    static bool& Gone() {
        thread_local bool gone = false;
        return gone;
    }
    // Null once the thread's pool is destroyed (a raise from a destructor at exit).
    static std::vector<Entries>* Spares() {
        if (Gone()) return nullptr;
        thread_local SparePool pool;
        return &pool.spares;
    }

    Entries _entries;
    Id _lastId = 0;
};

}  // namespace sdk
