#pragma once
// The SDK's typed key-value saving, over the device's preferences store by default.

#include "sdk/core/json/JsonValue.h"
#include "sdk/core/locator/TypeInfo.h"

#include <chrono>
#include <string>
#include <string_view>

namespace sdk {

class IDataSaver {
public:
    using Date = std::chrono::system_clock::time_point;

    virtual ~IDataSaver() = default;
    virtual void DeleteAll() = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Save() = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue = false) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    // The stored JSON of an object, or the default when absent or unreadable.
    virtual JsonValue GetObject(std::string_view key, const JsonValue& defaultValue = {}) const = 0;
    virtual Date GetDate(std::string_view key, Date defaultValue = {}) const = 0;
    virtual void SetBool(std::string_view key, bool value, bool forceSave = false) = 0;
    virtual void SetInt(std::string_view key, int value, bool forceSave = false) = 0;
    virtual void SetFloat(std::string_view key, float value, bool forceSave = false) = 0;
    virtual void SetString(std::string_view key, std::string_view value, bool forceSave = false) = 0;
    virtual void SetObject(std::string_view key, const JsonValue& value, bool forceSave = false) = 0;
    virtual void SetDate(std::string_view key, Date value, bool forceSave = false) = 0;
    // Stable short class name: the migrator compares savers by it.
    virtual std::string_view SaverName() const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IDataSaver);
