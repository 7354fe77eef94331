#pragma once
// Our desktop stand-ins for the Firebase Analytics and crash-reporting clients: nothing leaves
// the machine. Their tasks complete at once on the calling thread (dependencies available, a
// fixed instance id); they keep what they were sent so a test or the debug log can read it.

#include "sdk/providers/firebase/IFirebaseClients.h"

namespace sdk {

class DesktopFirebaseAnalytics final : public IFirebaseAnalyticsClient {
public:
    static constexpr const char* InstanceId = "desktop-app-instance";
    // A long session keeps only the latest events.
    static constexpr std::size_t MaxKeptEvents = 1000;

    struct Logged {
        std::string Name;
        std::vector<FirebaseParameter> Parameters;
    };

    void CheckAndFixDependenciesAsync(std::function<void(FirebaseTask<DependencyStatus>)> done) override;
    void TouchDefaultApp() override { _appMade = true; }
    void SetLogLevel(FirebaseLogLevel level) override { _logLevel = level; }
    void SetConsent(const std::map<FirebaseConsentType, FirebaseConsentStatus>& consent) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void GetAnalyticsInstanceIdAsync(std::function<void(FirebaseTask<std::string>)> done) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;

    bool IsAppMade() const { return _appMade; }
    std::optional<FirebaseLogLevel> LogLevel() const { return _logLevel; }
    const std::map<FirebaseConsentType, FirebaseConsentStatus>& Consent() const { return _consent; }
    int ConsentCalls() const { return _consentCalls; }
    std::optional<bool> IsCollectionEnabled() const { return _collection; }
    const std::vector<Logged>& Events() const { return _events; }

private:
    bool _appMade = false;
    std::optional<FirebaseLogLevel> _logLevel;
    std::map<FirebaseConsentType, FirebaseConsentStatus> _consent;
    int _consentCalls = 0;
    std::optional<bool> _collection;
    std::vector<Logged> _events;
};

class DesktopCrashlytics final : public ICrashlyticsClient {
public:
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void Log(const std::string& message) override;

    const std::map<std::string, std::string>& CustomKeys() const { return _keys; }
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::map<std::string, std::string> _keys;
    std::vector<std::string> _lines;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::DesktopFirebaseAnalytics, sdk::IFirebaseAnalyticsClient);
QUORLANE_TYPE(sdk::DesktopCrashlytics, sdk::ICrashlyticsClient);
