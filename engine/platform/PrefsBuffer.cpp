/*
 * Layers unsaved changes over the last committed values. A lookup tries _pending first and falls
 * back to _committed, unless a buffered DeleteAll hides the latter. Committed folds the pending
 * entries in and DiscardPending drops them; both then move the map nodes to _spare, from which
 * NewPending takes them back, so a key is in at most one of _pending and _spare.
 */
#include "engine/platform/PrefsBuffer.h"

#include <bit>
#include <cstdint>

namespace engine {

const PrefValue* PrefsBuffer::Find(std::string_view key) const {
    // A pending delete answers null here rather than falling through, or the committed value would
    // reappear.
    if (auto it = _pending.find(key); it != _pending.end()) return it->second ? &*it->second : nullptr;
    return FindCommitted(key);
}

namespace {

// Floats compare by their bits: -0 and 0 are different values to store, and a NaN is the same
// NaN.
bool SameValue(const PrefValue& stored, const PrefValue& value) {
    if (stored.index() != value.index()) return false;
    if (const float* f = std::get_if<float>(&stored))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(value));
    return stored == value;
}

}  // namespace

const PrefValue* PrefsBuffer::FindCommitted(std::string_view key) const {
    if (_clearAll) return nullptr;
    auto it = _committed.find(key);
    return it == _committed.end() ? nullptr : &it->second;
}

// The returned slot may still hold an old value from the spare entry, so callers must overwrite it
// before anyone reads the key.
std::optional<PrefValue>& PrefsBuffer::NewPending(std::string_view key) {
    if (auto spare = _spare.find(key); spare != _spare.end())
        return _pending.insert(_spare.extract(spare)).position->second;
    return _pending.emplace(std::string(key), std::nullopt).first->second;
}

void PrefsBuffer::RetirePending() {
    while (!_pending.empty()) _spare.insert(_pending.extract(_pending.begin()));
}

void PrefsBuffer::Set(std::string_view key, PrefValue value) {
    auto it = _pending.find(key);
    if (it != _pending.end()) {
        // There is no comparison with the committed value here: with 1 committed, Set 2 and then
        // Set 1 leaves a pending 1, which is written again.
        it->second = std::move(value);
        return;
    }
    // Writing what is committed already leaves nothing to commit.
    if (const PrefValue* committed = FindCommitted(key); committed && SameValue(*committed, value)) return;
    NewPending(key) = std::move(value);
}

void PrefsBuffer::SetString(std::string_view key, std::string_view text) {
    std::optional<PrefValue>* slot = nullptr;
    if (auto it = _pending.find(key); it != _pending.end()) {
        slot = &it->second;
    } else {
        if (const PrefValue* committed = FindCommitted(key)) {
            const std::string* stored = std::get_if<std::string>(committed);
            if (stored && *stored == text) return;
        }
        slot = &NewPending(key);
    }
    // A text already in the slot (a pending write, or a spare entry's old value) lends its storage.
    if (*slot && std::holds_alternative<std::string>(**slot))
        std::get<std::string>(**slot).assign(text);
    else
        *slot = std::string(text);
}

void PrefsBuffer::Delete(std::string_view key) {
    auto it = _pending.find(key);
    if (it == _pending.end())
        NewPending(key) = std::nullopt;
    else
        it->second = std::nullopt;
}

void PrefsBuffer::DeleteAll() {
    // Writes made before the clear must not survive it; later ones go into the emptied _pending
    // and are applied after it.
    RetirePending();
    _clearAll = true;
}

void PrefsBuffer::Committed() {
    if (_clearAll) _committed.clear();
    for (auto& [key, value] : _pending) {
        if (!value) {
            _committed.erase(key);
            continue;
        }
        // With "old" committed and "new" pending, the swap commits "new" and leaves "old" to go to
        // _spare.
        auto committed = _committed.find(key);
        if (committed == _committed.end())
            _committed.emplace(key, std::move(*value));
        else
            // The old value's storage stays with the entry, for the key's next write.
            std::swap(committed->second, *value);
    }
    RetirePending();
    _clearAll = false;
}

void PrefsBuffer::DiscardPending() {
    RetirePending();
    _clearAll = false;
}

void PrefsBuffer::SetCommitted(ValueMap values) {
    _committed = std::move(values);
    DiscardPending();
}

}  // namespace engine
