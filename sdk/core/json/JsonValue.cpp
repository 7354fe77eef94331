/*
 * Keeps an object's members in a vector, so lookups are linear scans and order is that of first
 * insertion until SortByKey. The constructor uses Set and Set uses Find, so a repeated key keeps
 * its first position and its last value.
 */
#include "sdk/core/json/JsonValue.h"

#include <algorithm>

namespace sdk {

JsonObject::JsonObject(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries) Set(entry.first, entry.second);
}

void JsonObject::Set(std::string key, JsonValue value) {
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

// The pointer refers into the vector, so adding a new key or removing one can invalidate it.
const JsonValue* JsonObject::Find(std::string_view key) const {
    for (const auto& entry : _entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

JsonValue* JsonObject::Find(std::string_view key) {
    for (auto& entry : _entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

bool JsonObject::Remove(std::string_view key) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
    if (it == _entries.end()) return false;
    _entries.erase(it);
    return true;
}

void JsonObject::SortByKey() {
    // Ordinal order, as the SDK's sorted dictionaries use.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
}

// Order counts: {a, b} and {b, a} differ even with equal values.
bool operator==(const JsonObject& a, const JsonObject& b) {
    return a._entries == b._entries;
}

}  // namespace sdk
