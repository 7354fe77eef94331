#include "sdk/providers/vantric/desktop/VantricAnalyticsDesktop.h"

#include "engine/core/Log.h"

namespace sdk::VantricAnalyticsSDK {
namespace {

std::string BoolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void VantricAnalyticsDesktop::Call(std::string method, std::vector<std::string> arguments, int hidden) {
    if (engine::Log::Level() <= engine::LogLevel::Debug) {
        std::string shown;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (i > 0) shown += ", ";
            shown += static_cast<int>(i) == hidden ? "<hidden>" : arguments[i];
        }
        engine::Log::Debug("VantricAnalyticsPlugin.{}({})", method, shown);
    }
    _calls.push_back({std::move(method), std::move(arguments)});
    if (_calls.size() > KeptCalls) _calls.pop_front();
}

std::vector<std::string> VantricAnalyticsDesktop::Methods() const {
    std::vector<std::string> methods;
    for (const auto& call : _calls) methods.push_back(call.Method);
    return methods;
}

const VantricNativeCall* VantricAnalyticsDesktop::Last(const std::string& method) const {
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
        if (it->Method == method) return &*it;
    return nullptr;
}

void VantricAnalyticsDesktop::Init(const std::string& instanceName, const std::string& apiKey) {
    // The device passes the current activity and the application object; the desktop has none.
    Call("init", {instanceName, apiKey}, 1);
    Call("enableForegroundTracking", {instanceName});
}

void VantricAnalyticsDesktop::EnableLog(const std::string& instanceName, bool enabled) {
    Call("setDebug", {instanceName, BoolText(enabled)});
}

void VantricAnalyticsDesktop::SetTrackingOptions(const std::string& instanceName, const std::string& json) {
    Call("setTrackingOptions", {instanceName, json});
}

void VantricAnalyticsDesktop::LogEvent(const std::string& instanceName, const std::string& eventName) {
    Call("logEvent", {instanceName, eventName});
}

void VantricAnalyticsDesktop::LogEvent(const std::string& instanceName, const std::string& eventName,
                                       const std::string& json) {
    Call("logEvent", {instanceName, eventName, json});
}

void VantricAnalyticsDesktop::LogEvent(const std::string& instanceName, const std::string& eventName,
                                       const std::string& json, bool outOfSession) {
    Call("logEvent", {instanceName, eventName, json, BoolText(outOfSession)});
}

void VantricAnalyticsDesktop::SetAbProperties(const std::string& instanceName, const std::string& abbreviation,
                                              const std::string& json) {
    Call("setAbProperties", {instanceName, abbreviation, json});
}

void VantricAnalyticsDesktop::ClearAbProperties(const std::string& instanceName) {
    Call("clearAbProperties", {instanceName});
}

void VantricAnalyticsDesktop::SetServer(const std::string& instanceName, const std::string& serverName) {
    Call("setServer", {instanceName, serverName});
}

void VantricAnalyticsDesktop::SetMinTimeBetweenSessionsMillis(const std::string& instanceName, std::int64_t millis) {
    Call("setMinTimeBetweenSessionsMillis", {instanceName, std::to_string(millis)});
}

void VantricAnalyticsDesktop::SetLibraryName(const std::string& instanceName, const std::string& name) {
    Call("setLibraryName", {instanceName, name});
}

std::string VantricAnalyticsDesktop::GetLibraryVersion(const std::string& instanceName) {
    Call("getLibraryVersion", {instanceName});
    return LibraryVersion;
}

void VantricAnalyticsDesktop::SetCoppaEnabled(const std::string& instanceName, bool enabled) {
    Call(enabled ? "enableCoppaControl" : "disableCoppaControl", {instanceName});
}

void VantricAnalyticsDesktop::SetAppsFlyerId(const std::string& instanceName, const std::string& id) {
    Call("setAppsFlyerId", {instanceName, id});
}

void VantricAnalyticsDesktop::ForceSendEvents(const std::string& instanceName) {
    Call("forceSendEvents", {instanceName});
}

void VantricAnalyticsDesktop::SetGameLevelNumber(const std::string& instanceName, int level, std::optional<int> stage) {
    std::vector<std::string> arguments{instanceName, std::to_string(level)};
    if (stage) arguments.push_back(std::to_string(*stage));
    Call("setGameLevelNumber", std::move(arguments));
}

}  // namespace sdk::VantricAnalyticsSDK
