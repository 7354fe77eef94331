#pragma once
// The SDK logger behind Quorlane::Logger(): filters by its level, prefixes "Quorlane:" and the
// level letter, and writes to the engine log's information, warning and error channels.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/logging/ILogger.h"

namespace sdk {

class Logger final : public ILogger {
public:
    static constexpr std::string_view Label = "Quorlane";
    static constexpr LogLevel EventsLevel = LogLevel::Info;

    explicit Logger(LogLevel level) : _logLevel(level) {}

    using ILogger::LogEvent;

    LogLevel GetLogLevel() const override { return _logLevel; }
    void SetLogLevel(LogLevel level) override { _logLevel = level; }

    void Log(LogLevel level, std::string_view text, std::string_view colour = {}) override;
    void Log(LogLevel level, const Producer& producer, std::string_view colour = {}) override;
    void LogInfo(std::string_view text, std::string_view colour = {}) override { Log(LogLevel::Info, text, colour); }
    void LogInfo(const Producer& producer, std::string_view colour = {}) override {
        Log(LogLevel::Info, producer, colour);
    }
    void LogWarning(std::string_view text, std::string_view colour = {}) override {
        Log(LogLevel::Warning, text, colour);
    }
    void LogWarning(const Producer& producer, std::string_view colour = {}) override {
        Log(LogLevel::Warning, producer, colour);
    }
    void LogError(std::string_view text, std::string_view colour = {}) override { Log(LogLevel::Error, text, colour); }
    void LogError(const Producer& producer, std::string_view colour = {}) override {
        Log(LogLevel::Error, producer, colour);
    }

    void LogEvent(std::string_view service, std::string_view eventName, std::string_view json) override;
    void LogEvent(std::string_view service, std::string_view eventName, const Producer& json) override;
    void LogEvent(std::string_view service, std::string_view eventName, const JsonObject& properties) override;

    // The full line Log writes for this level and text (without the channel), for callers
    // that must mirror it.
    static std::string FormatLine(LogLevel level, std::string_view text, std::string_view colour = {});

private:
    LogLevel _logLevel;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::Logger, sdk::ILogger);
