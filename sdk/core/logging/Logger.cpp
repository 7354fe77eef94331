/*
 * Filters SDK log lines by level, formats them and hands them to the engine log. The producer form
 * of Log and the LogEvent forms end in the text form of Log, which does the writing. Each form
 * tests the threshold itself, so a filtered line costs no producer call or JSON serialising.
 */
#include "sdk/core/logging/Logger.h"

#include "sdk/core/json/JsonUtility.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace sdk {
namespace {

bool IsKnown(LogLevel level) {
    return level == LogLevel::Info || level == LogLevel::Warning || level == LogLevel::Error || level == LogLevel::None;
}

std::string_view Letter(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
        default:
            return "";
    }
}

// Empty text counts as blank too, since nothing is found in it.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::string Logger::FormatLine(LogLevel level, std::string_view text, std::string_view colour) {
    std::string line = fmt::format("{}:{}: {}", Label, Letter(level), text);
    // The markup wraps the whole line, label and letter included.
    if (!colour.empty()) line = fmt::format("<color={}>{}</color>", colour, line);
    return line;
}

void Logger::Log(LogLevel level, std::string_view text, std::string_view colour) {
    // A threshold of None (255) drops Info, Warning and Error, as each is lower.
    if (_logLevel > level) return;
    if (!IsKnown(level)) engine::Log::Error("Unsupported LogLevel");
    const std::string line = FormatLine(level, text, colour);
    switch (level) {
        case LogLevel::Info:
            engine::Log::Write(engine::LogLevel::Info, line);
            break;
        case LogLevel::Warning:
            engine::Log::Write(engine::LogLevel::Warning, line);
            break;
        case LogLevel::Error:
            engine::Log::Write(engine::LogLevel::Error, line);
            break;
        // A None line passes every threshold but is never written.
        case LogLevel::None:
            break;
        default:
            engine::Log::Error("Unsupported LogLevel, {}", static_cast<int>(level));
            break;
    }
}

void Logger::Log(LogLevel level, const Producer& producer, std::string_view colour) {
    if (!producer || _logLevel > level) return;
    // The produced string is a temporary that lives until this call returns, so the view stays
    // valid throughout.
    Log(level, std::string_view(producer()), colour);
}

void Logger::LogEvent(std::string_view service, std::string_view eventName, std::string_view json) {
    if (_logLevel > EventsLevel) return;
    std::string text = fmt::format("{}: {}", service, eventName);
    // Service "S", event "start" and json {"a":1} give "S: start: {"a":1}"; with blank json the
    // line ends after the event name.
    if (!IsBlank(json)) text += fmt::format(": {}", json);
    Log(LogLevel::Info, std::string_view(text));
}

void Logger::LogEvent(std::string_view service, std::string_view eventName, const Producer& json) {
    if (_logLevel > EventsLevel) return;
    LogEvent(service, eventName, json ? std::string_view(json()) : std::string_view());
}

void Logger::LogEvent(std::string_view service, std::string_view eventName, const JsonObject& properties) {
    if (_logLevel > EventsLevel) return;
    // An empty object becomes empty text rather than "{}", so the line carries no json part.
    const std::string json = properties.Empty() ? std::string() : JsonUtility::Serialize(JsonValue(properties));
    LogEvent(service, eventName, std::string_view(json));
}

}  // namespace sdk
