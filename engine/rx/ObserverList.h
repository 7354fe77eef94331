#pragma once
// The subscriber list behind every subject, property, command and collection event. A raise walks
// the subscribers present when it started: a handler may unsubscribe itself or others (they are
// skipped for the rest of that raise), and a subscription made during a raise waits for the next one.
// Raising allocates nothing; removed entries are compacted once no raise is running. Entries live
// in the engine's block pool and handles point at reused records, so once warm a subscription
// made and dropped (a pooled buyer's, a tool's on each enable) allocates nothing either.

#include "engine/core/BlockPool.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/SubscriptionSlot.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine::rx {

template <typename T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    static std::shared_ptr<ObserverList> Create() { return std::shared_ptr<ObserverList>(new ObserverList()); }
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    // Handles still out do nothing from here on, even those disposed by a subscriber's destructor.
    ~ObserverList() {
        for (auto& e : _entries) e->Detach();
    }

    // After completion a new subscriber is completed at once and gets no handle to keep.
    Disposable Add(Observer<T> observer) {
        if (_completed) {
            observer.OnCompleted();
            return {};
        }
        auto entry = std::allocate_shared<Entry>(blocks::Allocator<Entry>(), std::move(observer));
        detail::SubscriptionSlot& slot = *entry->slot;
        slot.list = this;
        slot.entry = entry.get();
        slot.remove = &Remove;
        _entries.push_back(std::move(entry));
        return Disposable([at = &slot, generation = slot.generation] {
            if (at->generation == generation) at->remove(*at);
        });
    }

    void Next(const T& value) {
        if (_completed) return;
        auto keepAlive = this->shared_from_this();  // a handler may destroy the list's owner
        RaiseScope scope(*this);
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto entry = _entries[i];
            if (entry->active) entry->observer.OnNext(value);
        }
    }

    void Completed() {
        if (_completed) return;
        _completed = true;
        auto keepAlive = this->shared_from_this();
        RaiseScope scope(*this);
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto entry = _entries[i];
            if (!entry->active) continue;
            entry->active = false;
            entry->observer.OnCompleted();
        }
        _dirty = true;
    }

    bool IsCompleted() const { return _completed; }
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->active; }));
    }

private:
    struct Entry {
        explicit Entry(Observer<T> o) : observer(std::move(o)), slot(&detail::TakeSlot()) {}
        ~Entry() { Detach(); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        void Detach() {
            if (slot) detail::GiveSlot(*slot);
            slot = nullptr;
        }
        Observer<T> observer;
        bool active = true;
        detail::SubscriptionSlot* slot;
    };

    // A handle's release: the slot's generation matched, so its list and entry are alive.
    static void Remove(detail::SubscriptionSlot& slot) {
        auto* list = static_cast<ObserverList*>(slot.list);
        static_cast<Entry*>(slot.entry)->active = false;
        list->Removed();
    }

    class RaiseScope {
    public:
        explicit RaiseScope(ObserverList& list) : _list(list) { ++_list._raising; }
        ~RaiseScope() {
            if (--_list._raising == 0 && _list._dirty) _list.Compact();
        }

    private:
        ObserverList& _list;
    };

    ObserverList() = default;

    void Removed() {
        if (_raising > 0) {
            _dirty = true;
        } else {
            Compact();
        }
    }

    void Compact() {
        _dirty = false;
        std::erase_if(_entries, [](const auto& e) { return !e->active; });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    int _raising = 0;
    bool _dirty = false;
    bool _completed = false;
};

}  // namespace engine::rx
