#pragma once
// What the facade asks of the publisher's native analytics library. Every call names the library
// instance first. On the device the Android class VantricAnalyticsPlugin answers; this build has
// our desktop stand-in (desktop/VantricAnalyticsDesktop) or the do-nothing VantricAnalyticsDummy.

#include <cstdint>
#include <optional>
#include <string>

namespace sdk::VantricAnalyticsSDK {

class IVantricAnalyticsPlatform {
public:
    virtual ~IVantricAnalyticsPlatform() = default;
    virtual void Init(const std::string& instanceName, const std::string& apiKey) = 0;
    virtual void EnableLog(const std::string& instanceName, bool enabled) = 0;
    virtual void SetTrackingOptions(const std::string& instanceName, const std::string& json) = 0;
    virtual void LogEvent(const std::string& instanceName, const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& instanceName, const std::string& eventName, const std::string& json) = 0;
    virtual void LogEvent(const std::string& instanceName, const std::string& eventName, const std::string& json,
                          bool outOfSession) = 0;
    virtual void SetAbProperties(const std::string& instanceName, const std::string& abbreviation,
                                 const std::string& json) = 0;
    virtual void ClearAbProperties(const std::string& instanceName) = 0;
    virtual void SetServer(const std::string& instanceName, const std::string& serverName) = 0;
    virtual void SetMinTimeBetweenSessionsMillis(const std::string& instanceName, std::int64_t millis) = 0;
    virtual void SetLibraryName(const std::string& instanceName, const std::string& name) = 0;
    virtual std::string GetLibraryVersion(const std::string& instanceName) = 0;
    virtual void SetCoppaEnabled(const std::string& instanceName, bool enabled) = 0;
    virtual void SetAppsFlyerId(const std::string& instanceName, const std::string& id) = 0;
    virtual void ForceSendEvents(const std::string& instanceName) = 0;
    virtual void SetGameLevelNumber(const std::string& instanceName, int level, std::optional<int> stage) = 0;
};

}  // namespace sdk::VantricAnalyticsSDK
