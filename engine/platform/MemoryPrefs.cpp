#include "engine/platform/MemoryPrefs.h"

#include "engine/core/Log.h"

namespace engine {

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) const {
    const PrefValue* v = _buffer.Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float MemoryPrefs::GetFloat(std::string_view key, float defaultValue) const {
    const PrefValue* v = _buffer.Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* v = _buffer.Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(defaultValue);
}

void MemoryPrefs::SetInt(std::string_view key, int value) {
    _buffer.Set(key, value);
}
void MemoryPrefs::SetFloat(std::string_view key, float value) {
    _buffer.Set(key, value);
}
void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    _buffer.Set(key, std::string(value));
}

bool MemoryPrefs::HasKey(std::string_view key) const {
    return _buffer.HasKey(key);
}
void MemoryPrefs::DeleteKey(std::string_view key) {
    _buffer.Delete(key);
}
void MemoryPrefs::DeleteAll() {
    _buffer.DeleteAll();
}

bool MemoryPrefs::Save() {
    if (_failSaves) {
        Log::Error("Preferences: save failed (simulated); unsaved changes are kept");
        return false;
    }
    _buffer.Committed();
    ++_saveCount;
    return true;
}

}  // namespace engine
