/*
 * Keeps in memory what the analytics and crash-reporting calls send and echoes it to the debug
 * log. Events and crash lines go to capped lists that drop their oldest entry, while consent and
 * custom keys go to maps where a later value replaces the earlier one. The two asynchronous calls
 * build a finished task and run the callback before they return.
 */
#include "sdk/providers/firebase/desktop/DesktopFirebase.h"

#include "engine/core/Log.h"

namespace sdk {

void DesktopFirebaseAnalytics::CheckAndFixDependenciesAsync(std::function<void(FirebaseTask<DependencyStatus>)> done) {
    FirebaseTask<DependencyStatus> task;
    // A default task already counts as completed and not faulted, so setting the result is enough
    // to make it a success.
    task.Result = DependencyStatus::Available;
    if (done) done(std::move(task));
}

void DesktopFirebaseAnalytics::SetConsent(const std::map<FirebaseConsentType, FirebaseConsentStatus>& consent) {
    ++_consentCalls;
    // Merges instead of replacing: a type absent from this call keeps its earlier status.
    for (const auto& [type, status] : consent) _consent[type] = status;
    engine::Log::Debug("[Firebase desktop] consent set for {} types", consent.size());
}

void DesktopFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    _collection = enabled;
    engine::Log::Debug("[Firebase desktop] analytics collection {}", enabled ? "on" : "off");
}

void DesktopFirebaseAnalytics::GetAnalyticsInstanceIdAsync(std::function<void(FirebaseTask<std::string>)> done) {
    FirebaseTask<std::string> task;
    task.Result = InstanceId;
    if (done) done(std::move(task));
}

void DesktopFirebaseAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void DesktopFirebaseAnalytics::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    engine::Log::Debug("[Firebase desktop] event {} ({} parameters)", name, parameters.size());
    // Makes room before adding, so the 1001st event pushes out the first and the list stays at
    // 1000.
    if (_events.size() >= MaxKeptEvents) _events.erase(_events.begin());
    _events.push_back({name, parameters});
}

void DesktopCrashlytics::SetCustomKey(const std::string& key, const std::string& value) {
    engine::Log::Debug("[Crashlytics desktop] {} = {}", key, value);
    _keys[key] = value;
}

void DesktopCrashlytics::Log(const std::string& message) {
    engine::Log::Debug("[Crashlytics desktop] {}", message);
    if (_lines.size() >= DesktopFirebaseAnalytics::MaxKeptEvents) _lines.erase(_lines.begin());
    _lines.push_back(message);
}

}  // namespace sdk
