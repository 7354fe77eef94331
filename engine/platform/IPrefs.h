#pragma once
// The device's key-value preferences store, as the game and the SDK see it. The real store
// (PrefsStore) sits on SQLite in the data folder; tests use MemoryPrefs.
// Writes are buffered until Save(); reads see buffered writes at once.

#include <string>
#include <string_view>

namespace engine {

class IPrefs {
public:
    virtual ~IPrefs() = default;

    // Reads answer the default when the key is missing or holds another type.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Commits every buffered write in one transaction; false (and a log line) on failure,
    // in which case the buffered writes are kept for the next Save.
    virtual bool Save() = 0;
};

}  // namespace engine
