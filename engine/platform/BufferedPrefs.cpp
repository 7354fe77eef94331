/*
 * Serves typed preference reads from a PrefsBuffer and forwards writes and deletes to it. The
 * getters share FindAs, which accepts a value only when it is held as the requested type, and fall
 * back to the caller's default otherwise.
 */
#include "engine/platform/BufferedPrefs.h"

namespace engine {

namespace {

// The buffered value of the key when it holds a T; null when missing or of another type.
template <typename T>
const T* FindAs(const PrefsBuffer& buffer, std::string_view key) {
    const PrefValue* value = buffer.Find(key);
    // Nothing is converted: a key that holds the int 5 gives GetFloat its default, not 5.0.
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

int BufferedPrefs::GetInt(std::string_view key, int defaultValue) const {
    const int* v = FindAs<int>(_buffer, key);
    return v ? *v : defaultValue;
}

float BufferedPrefs::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = FindAs<float>(_buffer, key);
    return v ? *v : defaultValue;
}

// Returns a copy, so the text stays valid after the key is changed or deleted.
std::string BufferedPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = FindAs<std::string>(_buffer, key);
    return v ? *v : std::string(defaultValue);
}

void BufferedPrefs::SetInt(std::string_view key, int value) {
    _buffer.Set(key, value);
}
void BufferedPrefs::SetFloat(std::string_view key, float value) {
    _buffer.Set(key, value);
}
void BufferedPrefs::SetString(std::string_view key, std::string_view value) {
    _buffer.SetString(key, value);
}

bool BufferedPrefs::HasKey(std::string_view key) const {
    return _buffer.HasKey(key);
}
void BufferedPrefs::DeleteKey(std::string_view key) {
    _buffer.Delete(key);
}
void BufferedPrefs::DeleteAll() {
    _buffer.DeleteAll();
}

}  // namespace engine
