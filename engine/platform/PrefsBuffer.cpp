#include "engine/platform/PrefsBuffer.h"

#include <bit>
#include <cstdint>

namespace engine {

const PrefValue* PrefsBuffer::Find(std::string_view key) const {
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

void PrefsBuffer::Set(std::string_view key, PrefValue value) {
    auto it = _pending.find(key);
    if (it != _pending.end()) {
        it->second = std::move(value);
        return;
    }
    // Writing what is committed already leaves nothing to commit.
    if (const PrefValue* committed = FindCommitted(key); committed && SameValue(*committed, value)) return;
    _pending.emplace(std::string(key), std::move(value));
}

void PrefsBuffer::SetString(std::string_view key, std::string_view text) {
    auto it = _pending.find(key);
    if (it != _pending.end()) {
        // The pending text's storage is reused.
        if (it->second && std::holds_alternative<std::string>(*it->second))
            std::get<std::string>(*it->second).assign(text);
        else
            it->second = std::string(text);
        return;
    }
    if (const PrefValue* committed = FindCommitted(key)) {
        const std::string* stored = std::get_if<std::string>(committed);
        if (stored && *stored == text) return;
    }
    _pending.emplace(std::string(key), std::string(text));
}

void PrefsBuffer::Delete(std::string_view key) {
    auto it = _pending.find(key);
    if (it == _pending.end())
        _pending.emplace(std::string(key), std::nullopt);
    else
        it->second = std::nullopt;
}

void PrefsBuffer::DeleteAll() {
    _pending.clear();
    _clearAll = true;
}

void PrefsBuffer::Committed() {
    if (_clearAll) _committed.clear();
    for (auto& [key, value] : _pending) {
        if (value)
            _committed.insert_or_assign(key, std::move(*value));
        else
            _committed.erase(key);
    }
    _pending.clear();
    _clearAll = false;
}

void PrefsBuffer::DiscardPending() {
    _pending.clear();
    _clearAll = false;
}

void PrefsBuffer::SetCommitted(ValueMap values) {
    _committed = std::move(values);
    DiscardPending();
}

}  // namespace engine
