/*
 * Fronts the native analytics library: each call is logged if logging is on, its maps are turned
 * into JSON text, and it is forwarded to the platform object under one fixed instance name. The
 * constructor settles which platform is used and names the library before Init can be called.
 * Methods that take JsonObject properties share one text buffer, filled by ToJson.
 */
#include "sdk/providers/vantric/VantricAnalytics.h"

#include "sdk/providers/vantric/IVantricAnalyticsPlatform.h"
#include "sdk/providers/vantric/Json.h"
#include "sdk/providers/vantric/desktop/VantricAnalyticsDesktop.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildFlags.h"

#include <fmt/format.h>

namespace sdk::VantricAnalyticsSDK {
namespace {

// The platform takes std::string references, so the name is built once on first use instead of at
// every call.
const std::string& Instance() {
    static const std::string instance(VantricAnalytics::InstanceName);
    return instance;
}

// Used for log lines only; the JSON sent to the platform has its own lower-case literals.
std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

VantricAnalytics::VantricAnalytics() : VantricAnalytics(nullptr) {}

VantricAnalytics::VantricAnalytics(std::unique_ptr<IVantricAnalyticsPlatform> platform)
    : _isLogEnabled(engine::BuildFlags::IsDevelopmentBuild()), _platform(std::move(platform)) {
    // A null platform, which is also what the default constructor passes, selects the desktop one,
    // so _platform is set before the call below and in every later method.
    if (!_platform) _platform = std::make_unique<VantricAnalyticsDesktop>();
    _platform->SetLibraryName(Instance(), std::string(LibraryName));
}

// Defined here because destroying the unique_ptr needs the complete IVantricAnalyticsPlatform,
// which this file includes.
VantricAnalytics::~VantricAnalytics() = default;

// The message is already formatted when this is called, so callers pay for the text even with
// logging off.
void VantricAnalytics::Log(std::string_view message) const {
    if (_isLogEnabled) engine::Log::Info("{}", message);
}

// Returns the member buffer, so the reference holds its text only until the next ToJson call. Null
// properties become an empty object and not an empty string.
const std::string& VantricAnalytics::ToJson(const JsonObject* properties) {
    if (properties)
        Json::SerializeTo(*properties, _json);
    else
        _json = "{}";
    return _json;
}

void VantricAnalytics::Init(const std::string& apiKey) {
    Log(fmt::format("{} Wrapper package version: {}", SdkName, PackageVersion));
    // Asked even while logging is off, as the library's own wrapper does.
    const std::string version = _platform->GetLibraryVersion(Instance());
    Log(fmt::format("{} Native library version: {}", SdkName, version));
    _platform->Init(Instance(), apiKey);
}

void VantricAnalytics::EnableLog(bool enabled) {
    // Logged under the old setting: turning logging on from off writes nothing, while turning it
    // off still writes "EnableLog False".
    Log(fmt::format("{0}: EnableLog {1}", SdkName, BoolText(enabled)));
    _isLogEnabled = enabled;
    _platform->EnableLog(Instance(), enabled);
}

void VantricAnalytics::SetPrivacyRestrictionCoppa(bool enabled) {
    Log(enabled ? fmt::format("{}: COPPA enabled", SdkName) : fmt::format("{}: disableCoppaControl", SdkName));
    _enableCoppa = enabled;
    _platform->SetCoppaEnabled(Instance(), enabled);
}

void VantricAnalytics::SetServer(const std::string& serverName) {
    Log(fmt::format("{}:  SetServer {}", SdkName, serverName));
    _platform->SetServer(Instance(), serverName);
}

void VantricAnalytics::SetMinTimeBetweenSessionsMillis(std::int64_t millis) {
    Log(fmt::format("{0}:  minTimeBetweenSessionsMillis {1}", SdkName, millis));
    _platform->SetMinTimeBetweenSessionsMillis(Instance(), millis);
}

void VantricAnalytics::SetTrackingOptions(const std::map<std::string, bool>* options) {
    // Null means leave the options alone; an empty map is still sent.
    if (!options) return;
    const std::string json = Json::Serialize(*options);
    Log(fmt::format("{} setting tracking options {}", SdkName, json));
    _platform->SetTrackingOptions(Instance(), json);
}

// Passes no JSON at all, whereas the overloads below send "{}" for null properties.
void VantricAnalytics::SendEvent(const std::string& eventName) {
    Log(fmt::format("{} sendEvent {}", SdkName, eventName));
    _platform->LogEvent(Instance(), eventName);
}

void VantricAnalytics::SendEvent(const std::string& eventName, const EventProperties& properties) {
    const std::string& json = ToJson(properties.get());
    // Checks the flag itself instead of using Log, so a potentially long JSON text is not
    // formatted when logging is off. The JSON is built either way because the platform needs it.
    if (_isLogEnabled) engine::Log::Info("{} sendEvent {} with properties {}", SdkName, eventName, json);
    _platform->LogEvent(Instance(), eventName, json);
}

void VantricAnalytics::SendEvent(const std::string& eventName, const EventProperties& properties, bool outOfSession) {
    const std::string& json = ToJson(properties.get());
    if (_isLogEnabled)
        engine::Log::Info("{} sendEvent {} with properties {} and outOfSession {}", SdkName, eventName, json,
                          BoolText(outOfSession));
    // The reference into the buffer is still valid here, as nothing between ToJson and this call
    // rewrites it.
    _platform->LogEvent(Instance(), eventName, json, outOfSession);
}

void VantricAnalytics::ForceSendEvents() {
    _platform->ForceSendEvents(Instance());
}

void VantricAnalytics::SetAppsFlyerId(const std::string& id) {
    Log(fmt::format("{}: Set AppsFlyerId: {}", SdkName, id));
    _platform->SetAppsFlyerId(Instance(), id);
}

void VantricAnalytics::SetGameLevelNumber(int level, std::optional<int> stage) {
    if (stage)
        Log(fmt::format("{0}: Set level_number {1} and level_stage {2}", SdkName, level, *stage));
    else
        Log(fmt::format("{0}: Set level_number {1}", SdkName, level));
    // The optional goes on unchanged, so the platform can tell a missing stage from stage 0.
    _platform->SetGameLevelNumber(Instance(), level, stage);
}

void VantricAnalytics::SetAbProperties(const std::string& abbreviation, const JsonObject* properties) {
    // Takes its own copy of the text, so it no longer depends on the shared buffer.
    const std::string json = ToJson(properties);
    Log(fmt::format("{}: set ab properties for {} with properties {}", SdkName, abbreviation, json));
    _platform->SetAbProperties(Instance(), abbreviation, json);
}

// Takes no abbreviation: it asks the platform to clear the A/B properties of the whole instance,
// not of one test.
void VantricAnalytics::RemoveAbProperties() {
    Log(fmt::format("{}: Remove Ab Properties", SdkName));
    _platform->ClearAbProperties(Instance());
}

}  // namespace sdk::VantricAnalyticsSDK
