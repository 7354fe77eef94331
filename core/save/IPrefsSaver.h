#pragma once
// The key-value store as the save format sees it: typed values, key checks and the flush.
// DevicePrefsSaver puts it on the engine's preferences store; writes become durable at Save().

#include <string>
#include <string_view>

namespace game {

class IPrefsSaver {
public:
    virtual ~IPrefsSaver() = default;

    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    // Stored as the integer 1 or 0; any stored integer other than 0 reads as true.
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue = false) const = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Flushes pending writes to the device's storage.
    virtual void Save() = 0;
};

}  // namespace game
