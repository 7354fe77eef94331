#pragma once
// The thin wrapper over the publisher's native analytics library: logs what it does (while its
// log switch is on), turns property maps into JSON text and calls the platform with the one
// library instance "$default_instance". The provider service is its only user and owns it.
// The API key never reaches a log line.

#include "sdk/analytics/IAnalytics.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::VantricAnalyticsSDK {

class IVantricAnalyticsPlatform;

class VantricAnalytics {
public:
    static constexpr std::string_view SdkName = "VANTRICANALYTICS";
    static constexpr std::string_view InstanceName = "$default_instance";
    static constexpr std::string_view PackageVersion = "1.12.0";
    static constexpr std::string_view LibraryName = "mowland";

    // Names the library at once. Without a platform: our desktop stand-in for the native library.
    VantricAnalytics();
    explicit VantricAnalytics(std::unique_ptr<IVantricAnalyticsPlatform> platform);
    ~VantricAnalytics();

    // Configuration, in the order the provider applies it: log switch, server, COPPA, Init.
    void Init(const std::string& apiKey);
    void EnableLog(bool enabled);
    void SetPrivacyRestrictionCoppa(bool enabled);
    void SetServer(const std::string& serverName);
    void SetMinTimeBetweenSessionsMillis(std::int64_t millis);
    // None does nothing at all.
    void SetTrackingOptions(const std::map<std::string, bool>* options);

    // Events; a missing map is sent as {}.
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const EventProperties& properties);
    void SendEvent(const std::string& eventName, const EventProperties& properties, bool outOfSession);
    void ForceSendEvents();

    // What the library stamps on its following events.
    void SetAppsFlyerId(const std::string& id);
    void SetGameLevelNumber(int level, std::optional<int> stage = std::nullopt);
    void SetAbProperties(const std::string& abbreviation, const JsonObject* properties);
    void RemoveAbProperties();

    bool IsLogEnabled() const { return _isLogEnabled; }
    bool IsCoppaEnabled() const { return _enableCoppa; }
    IVantricAnalyticsPlatform& Platform() { return *_platform; }

private:
    void Log(std::string_view message) const;
    // The properties' text in the kept buffer, valid until the next call.
    const std::string& ToJson(const JsonObject* properties);

    bool _isLogEnabled;
    bool _enableCoppa = false;
    std::unique_ptr<IVantricAnalyticsPlatform> _platform;
    std::string _json;
};

}  // namespace sdk::VantricAnalyticsSDK
