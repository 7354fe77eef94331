/*
 * Turns module messages and analytics events into single text lines and passes them to the engine
 * log. An event goes through EventText, then Log under AdsManager, then Format for the label;
 * string-only properties are first converted to Value so both overloads share one layout.
 */
#include "core/utils/Logger.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace game {

namespace {

// Visitor has its own overload for each type Value can hold; without the bool one, a flag would
// promote to int and print as 1.
std::string ValueText(const Logger::Value& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(long long i) const { return std::to_string(i); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

std::string Logger::Format(EModule module, std::string_view text) {
    return fmt::format("{}: {}", engine::EnumName(module), text);
}

void Logger::Log(EModule module, std::string_view text) {
    engine::Log::Write(engine::LogLevel::Info, Format(module, text));
}

void Logger::LogWarning(EModule module, std::string_view text) {
    engine::Log::Write(engine::LogLevel::Warning, Format(module, text));
}

void Logger::LogError(EModule module, std::string_view text) {
    engine::Log::Write(engine::LogLevel::Error, Format(module, text));
}

std::string Logger::EventText(std::string_view analyticsName, std::string_view message,
                              const std::map<std::string, Value>* properties) {
    std::string text = fmt::format("Send Event to {}: {}", analyticsName, message);
    // Null leaves the suffix out, while an empty map still adds the introductory words.
    if (properties) {
        text += " with parameters: ";
        bool first = true;
        // std::map iterates in key order, so b = true and a = 1 print as [a, 1] [b, True].
        for (const auto& [key, value] : *properties) {
            if (!first) text += ' ';
            first = false;
            text += fmt::format("[{}, {}]", key, ValueText(value));
        }
    }
    return text;
}

void Logger::LogEvent(std::string_view analyticsName, std::string_view message,
                      const std::map<std::string, Value>* properties) {
    Log(EModule::AdsManager, EventText(analyticsName, message, properties));
}

void Logger::LogEvent(std::string_view analyticsName, std::string_view message,
                      const std::map<std::string, std::string>* properties) {
    if (!properties) {
        // The cast selects the Value overload; passing the null on with its own type would call
        // this function again without end.
        LogEvent(analyticsName, message, static_cast<const std::map<std::string, Value>*>(nullptr));
        return;
    }
    std::map<std::string, Value> converted;
    for (const auto& [key, value] : *properties) converted.emplace(key, value);
    LogEvent(analyticsName, message, &converted);
}

}  // namespace game
