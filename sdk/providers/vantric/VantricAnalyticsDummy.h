/*
 * Accepts and discards analytics calls while keeping the platform interface complete, so code
 * written against IVantricAnalyticsPlatform runs unchanged without the native library.
 */
#pragma once
// The platform of builds without the native library: every call does nothing.

#include "sdk/providers/vantric/IVantricAnalyticsPlatform.h"

namespace sdk::VantricAnalyticsSDK {

// Holds no state, so calls may come in any order and with any instance name, and nothing set
// through one call can be read back through another.
class VantricAnalyticsDummy final : public IVantricAnalyticsPlatform {
public:
    void Init(const std::string&, const std::string&) override {}
    void EnableLog(const std::string&, bool) override {}
    void SetTrackingOptions(const std::string&, const std::string&) override {}
    void LogEvent(const std::string&, const std::string&) override {}
    void LogEvent(const std::string&, const std::string&, const std::string&) override {}
    void LogEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void SetAbProperties(const std::string&, const std::string&, const std::string&) override {}
    void ClearAbProperties(const std::string&) override {}
    void SetServer(const std::string&, const std::string&) override {}
    void SetMinTimeBetweenSessionsMillis(const std::string&, std::int64_t) override {}
    void SetLibraryName(const std::string&, const std::string&) override {}
    // The one method here that must return a value. The text equals
    // VantricAnalytics::PackageVersion but is a separate literal, so changing one does not change
    // the other.
    std::string GetLibraryVersion(const std::string&) override { return "1.12.0"; }
    void SetCoppaEnabled(const std::string&, bool) override {}
    void SetAppsFlyerId(const std::string&, const std::string&) override {}
    void ForceSendEvents(const std::string&) override {}
    void SetGameLevelNumber(const std::string&, int, std::optional<int>) override {}
};

}  // namespace sdk::VantricAnalyticsSDK
