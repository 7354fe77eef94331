#pragma once
// A map that reports its changes: added keys, removed keys, replaced values, resets (Clear) and
// count changes. Keys keep insertion order (saves list them in that order); lookups are linear,
// which suits the small enum-keyed maps of game state.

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

template <typename K, typename V>
struct DictionaryAddEvent {
    K Key;
    V Value;
};

template <typename K, typename V>
struct DictionaryRemoveEvent {
    K Key;
    V Value;
};

template <typename K, typename V>
struct DictionaryReplaceEvent {
    K Key;
    V OldValue;
    V NewValue;
};

template <typename K, typename V>
class ReactiveDictionary {
public:
    using Entry = std::pair<K, V>;

    ReactiveDictionary() = default;
    ReactiveDictionary(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries) Put(key, value, false);
    }
    ReactiveDictionary(const ReactiveDictionary&) = delete;
    ReactiveDictionary& operator=(const ReactiveDictionary&) = delete;

    // --- Reading
    std::size_t Count() const { return _entries.size(); }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    // Null when the key is absent.
    const V* Find(const K& key) const {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == _entries.end() ? nullptr : &it->second;
    }
    bool TryGetValue(const K& key, V& out) const {
        const V* found = Find(key);
        if (found) out = *found;
        return found != nullptr;
    }
    // Throws when the key is absent.
    const V& At(const K& key) const {
        const V* found = Find(key);
        if (!found) throw std::out_of_range("ReactiveDictionary has no such key");
        return *found;
    }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // --- Changing (each change is reported after it is made)
    // Throws when the key is already present.
    void Add(const K& key, V value) {
        if (ContainsKey(key)) throw std::invalid_argument("An item with the same key has already been added.");
        Put(key, std::move(value), true);
    }
    // Adds the key, or replaces its value.
    void Set(const K& key, V value) { Put(key, std::move(value), true); }
    bool Remove(const K& key) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == _entries.end()) return false;
        Entry removed = std::move(*it);
        _entries.erase(it);
        _onRemove.OnNext(DictionaryRemoveEvent<K, V>{std::move(removed.first), std::move(removed.second)});
        _onCountChanged.OnNext(_entries.size());
        return true;
    }
    void Clear() {
        bool hadItems = !_entries.empty();
        _entries.clear();
        _onReset.OnNext();
        if (hadItems) _onCountChanged.OnNext(0);
    }

    // --- Change streams
    Observable<DictionaryAddEvent<K, V>> ObserveAdd() const { return _onAdd; }
    Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() const { return _onRemove; }
    Observable<DictionaryReplaceEvent<K, V>> ObserveReplace() const { return _onReplace; }
    Observable<Unit> ObserveReset() const { return _onReset; }
    Observable<std::size_t> ObserveCountChanged() const { return _onCountChanged; }

private:
    void Put(const K& key, V value, bool notify) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it != _entries.end()) {
            V old = std::exchange(it->second, value);
            if (notify) _onReplace.OnNext(DictionaryReplaceEvent<K, V>{key, std::move(old), std::move(value)});
            return;
        }
        _entries.emplace_back(key, value);
        if (!notify) return;
        _onAdd.OnNext(DictionaryAddEvent<K, V>{key, std::move(value)});
        _onCountChanged.OnNext(_entries.size());
    }

    std::vector<Entry> _entries;
    Subject<DictionaryAddEvent<K, V>> _onAdd;
    Subject<DictionaryRemoveEvent<K, V>> _onRemove;
    Subject<DictionaryReplaceEvent<K, V>> _onReplace;
    Subject<Unit> _onReset;
    Subject<std::size_t> _onCountChanged;
};

}  // namespace engine::rx
