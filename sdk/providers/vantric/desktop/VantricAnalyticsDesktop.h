#pragma once
// Our desktop stand-in for the publisher's native analytics library, which exists only on the
// device. It sends nothing anywhere: each call is kept as the Android bridge would make it on the
// class VantricAnalyticsPlugin (method name and arguments as text, the instance first) and
// written to the log at debug level, the API key hidden. Only the most recent calls are kept.

#include "sdk/providers/vantric/IVantricAnalyticsPlatform.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace sdk::VantricAnalyticsSDK {

struct VantricNativeCall {
    std::string Method;
    std::vector<std::string> Arguments;
};

class VantricAnalyticsDesktop final : public IVantricAnalyticsPlatform {
public:
    static constexpr std::size_t KeptCalls = 1000;
    static constexpr const char* LibraryVersion = "1.12.0-desktop";

    void Init(const std::string& instanceName, const std::string& apiKey) override;
    void EnableLog(const std::string& instanceName, bool enabled) override;
    void SetTrackingOptions(const std::string& instanceName, const std::string& json) override;
    void LogEvent(const std::string& instanceName, const std::string& eventName) override;
    void LogEvent(const std::string& instanceName, const std::string& eventName, const std::string& json) override;
    void LogEvent(const std::string& instanceName, const std::string& eventName, const std::string& json,
                  bool outOfSession) override;
    void SetAbProperties(const std::string& instanceName, const std::string& abbreviation,
                         const std::string& json) override;
    void ClearAbProperties(const std::string& instanceName) override;
    void SetServer(const std::string& instanceName, const std::string& serverName) override;
    void SetMinTimeBetweenSessionsMillis(const std::string& instanceName, std::int64_t millis) override;
    void SetLibraryName(const std::string& instanceName, const std::string& name) override;
    std::string GetLibraryVersion(const std::string& instanceName) override;
    void SetCoppaEnabled(const std::string& instanceName, bool enabled) override;
    void SetAppsFlyerId(const std::string& instanceName, const std::string& id) override;
    void ForceSendEvents(const std::string& instanceName) override;
    void SetGameLevelNumber(const std::string& instanceName, int level, std::optional<int> stage) override;

    // Oldest first.
    const std::deque<VantricNativeCall>& Calls() const { return _calls; }
    std::vector<std::string> Methods() const;
    // The latest call of that method, or null.
    const VantricNativeCall* Last(const std::string& method) const;
    void Clear() { _calls.clear(); }

private:
    // `hidden`: the argument at that index is a secret and is not logged.
    void Call(std::string method, std::vector<std::string> arguments, int hidden = -1);

    std::deque<VantricNativeCall> _calls;
};

}  // namespace sdk::VantricAnalyticsSDK
