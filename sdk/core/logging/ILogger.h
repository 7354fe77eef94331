#pragma once
// The SDK's logger as every module sees it: level filter, "Quorlane:<letter>: " lines on the
// engine console and the echo of analytics events. Costly messages use the producer forms, which
// are not called when the level filters the line out.

#include "sdk/core/json/JsonValue.h"
#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/logging/LogLevel.h"

#include <functional>
#include <string>
#include <string_view>

namespace sdk {

class ILogger {
public:
    using Producer = std::function<std::string()>;

    virtual ~ILogger() = default;

    // Threshold
    virtual LogLevel GetLogLevel() const = 0;
    virtual void SetLogLevel(LogLevel level) = 0;

    // Lines; the colour is optional and usually absent
    virtual void Log(LogLevel level, std::string_view text, std::string_view colour = {}) = 0;
    virtual void Log(LogLevel level, const Producer& producer, std::string_view colour = {}) = 0;
    virtual void LogInfo(std::string_view text, std::string_view colour = {}) = 0;
    virtual void LogInfo(const Producer& producer, std::string_view colour = {}) = 0;
    virtual void LogWarning(std::string_view text, std::string_view colour = {}) = 0;
    virtual void LogWarning(const Producer& producer, std::string_view colour = {}) = 0;
    virtual void LogError(std::string_view text, std::string_view colour = {}) = 0;
    virtual void LogError(const Producer& producer, std::string_view colour = {}) = 0;

    // Analytics echo: "<service>: <event>[: <json>]" at Info
    virtual void LogEvent(std::string_view service, std::string_view eventName, std::string_view json) = 0;
    virtual void LogEvent(std::string_view service, std::string_view eventName, const Producer& json) = 0;
    virtual void LogEvent(std::string_view service, std::string_view eventName, const JsonObject& properties) = 0;
    // A dictionary of one value type, written as the untyped form.
    template <typename Map>
    requires requires(const Map& m) { JsonValue(m.begin()->second); }
    void LogEvent(std::string_view service, std::string_view eventName, const Map& properties) {
        if (GetLogLevel() > LogLevel::Info) return;
        JsonObject object;
        for (const auto& [key, value] : properties) object.Set(std::string(key), JsonValue(value));
        LogEvent(service, eventName, object);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::ILogger);
