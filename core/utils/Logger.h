#pragma once
// The game's module log: lines labelled with their module ("RemoteConfig: ...") written to the
// engine log. Used by the ads manager, the remote configuration manager and the consent
// handling of the settings screen. Distinct from the SDK's own logger.

#include "core/utils/EModule.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace game {

class Logger {
public:
    // A parameter value of an event line.
    using Value = std::variant<bool, int, long long, double, std::string>;

    static void Log(EModule module, std::string_view text);
    static void LogWarning(EModule module, std::string_view text);
    static void LogError(EModule module, std::string_view text);

    // "{module}: {text}".
    static std::string Format(EModule module, std::string_view text);

    // "Send Event to {analyticsName}: {message}", and with properties
    // " with parameters: [key, value] [key, value]", logged under AdsManager.
    static void LogEvent(std::string_view analyticsName, std::string_view message,
                         const std::map<std::string, Value>* properties = nullptr);
    static void LogEvent(std::string_view analyticsName, std::string_view message,
                         const std::map<std::string, std::string>* properties);

    // The event line LogEvent writes (without the module label).
    static std::string EventText(std::string_view analyticsName, std::string_view message,
                                 const std::map<std::string, Value>* properties);
};

}  // namespace game
