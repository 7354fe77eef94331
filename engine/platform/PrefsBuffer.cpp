#include "engine/platform/PrefsBuffer.h"

namespace engine {

const PrefValue* PrefsBuffer::Find(std::string_view key) const {
    if (auto it = _pending.find(key); it != _pending.end()) return it->second ? &*it->second : nullptr;
    if (_clearAll) return nullptr;
    auto it = _committed.find(key);
    return it == _committed.end() ? nullptr : &it->second;
}

void PrefsBuffer::Set(std::string_view key, PrefValue value) {
    auto it = _pending.find(key);
    if (it == _pending.end())
        _pending.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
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
