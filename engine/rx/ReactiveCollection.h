/*
 * Wraps a vector and announces each edit through the subjects it owns. Add goes through Insert and
 * Remove through RemoveAt, so the vector changes only in those two, Set and Clear. Each edits
 * first, then sends its own event, then the new count when the size changed, so a handler that
 * reads the list finds the edit in place. Nothing is replayed: a subscriber must read the existing
 * items itself.
 */
#pragma once
// A list that reports its changes: adds, removes, replaced items, resets (Clear) and count changes.
// Game state uses it for small sets such as the endless boosts; iteration is read-only.

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine::rx {

template <typename T>
struct CollectionAddEvent {
    std::size_t Index;
    T Value;
};

template <typename T>
struct CollectionRemoveEvent {
    // The position before the removal; by the time handlers run, later items have moved down by
    // one.
    std::size_t Index;
    T Value;
};

template <typename T>
struct CollectionReplaceEvent {
    std::size_t Index;
    T OldValue;
    T NewValue;
};

template <typename T>
class ReactiveCollection {
public:
    ReactiveCollection() = default;
    ReactiveCollection(std::initializer_list<T> items) : _items(items) {}
    explicit ReactiveCollection(std::vector<T> items) : _items(std::move(items)) {}
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    // --- Reading
    std::size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    // Goes through at(), so an index past the end throws std::out_of_range.
    const T& operator[](std::size_t index) const { return _items.at(index); }
    bool Contains(const T& value) const { return std::find(_items.begin(), _items.end(), value) != _items.end(); }
    // Count() when absent.
    std::size_t IndexOf(const T& value) const {
        return static_cast<std::size_t>(std::find(_items.begin(), _items.end(), value) - _items.begin());
    }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    const std::vector<T>& Items() const { return _items; }

    // --- Changing (each change is reported after it is made)
    void Add(T value) { Insert(_items.size(), std::move(value)); }
    void Insert(std::size_t index, T value) {
        // An index equal to the size is allowed and appends, which is how Add uses it.
        if (index > _items.size()) throw std::out_of_range("ReactiveCollection index out of range");
        // Copied here, because the event below takes the original; T must therefore be copyable.
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), value);
        _onAdd.OnNext(CollectionAddEvent<T>{index, std::move(value)});
        _onCountChanged.OnNext(_items.size());
    }
    // False when the value is not in the list; removes the first equal item.
    bool Remove(const T& value) {
        std::size_t index = IndexOf(value);
        if (index == _items.size()) return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(std::size_t index) {
        if (index >= _items.size()) throw std::out_of_range("ReactiveCollection index out of range");
        // Taken out before erase destroys the element, so the event can carry it. With [A, B, C],
        // RemoveAt(1) leaves [A, C] and reports index 1 with B, then count 2.
        T removed = std::move(_items[index]);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        _onRemove.OnNext(CollectionRemoveEvent<T>{index, std::move(removed)});
        _onCountChanged.OnNext(_items.size());
    }
    void Set(std::size_t index, T value) {
        if (index >= _items.size()) throw std::out_of_range("ReactiveCollection index out of range");
        // Old and new values are not compared, so setting an equal value is still reported. The
        // size stays the same, so no count follows.
        T old = std::exchange(_items[index], value);
        _onReplace.OnNext(CollectionReplaceEvent<T>{index, std::move(old), std::move(value)});
    }
    void Clear() {
        // Noted before clearing: a reset is reported even for an empty list, a count of 0 only if
        // there were items. No remove events are sent.
        bool hadItems = !_items.empty();
        _items.clear();
        _onReset.OnNext();
        if (hadItems) _onCountChanged.OnNext(0);
    }

    // --- Change streams
    Observable<CollectionAddEvent<T>> ObserveAdd() const { return _onAdd; }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return _onRemove; }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return _onReplace; }
    Observable<Unit> ObserveReset() const { return _onReset; }
    Observable<std::size_t> ObserveCountChanged() const { return _onCountChanged; }

private:
    std::vector<T> _items;
    Subject<CollectionAddEvent<T>> _onAdd;
    Subject<CollectionRemoveEvent<T>> _onRemove;
    Subject<CollectionReplaceEvent<T>> _onReplace;
    Subject<Unit> _onReset;
    Subject<std::size_t> _onCountChanged;
};

}  // namespace engine::rx
