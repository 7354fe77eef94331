/*
 * Passes analytics events to the AppMetrica client. Dependencies are resolved first, Initialize
 * then activates the client with key and log setting, and each event goes out with its properties
 * as JSON. A forced event also flushes the client's buffer.
 */
#include "sdk/providers/appmetrica/AppMetricaAnalyticsService.h"

#include "sdk/providers/appmetrica/AppMetricaSettings.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/json/JsonUtility.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/LoggingSettings.h"

namespace sdk {

void AppMetricaUtility::ForceSendEvents() {
    Quorlane::Logger().LogInfo("AppMetrica ForceSendEvents");
    // Resolved on each call because this static helper holds no client; without one, the flush is
    // skipped.
    if (auto client = Quorlane::ServiceLocator().Resolve<IAppMetricaClient>()) client->SendEventsBuffer();
}

void AppMetricaAnalyticsService::ResolveDependencies(IServiceLocator& locator) {
    _settings = locator.Resolve<AppMetricaSettings>();
    _loggingSettings = locator.Resolve<LoggingSettings>();
    _client = locator.Resolve<IAppMetricaClient>();
}

void AppMetricaAnalyticsService::Initialize(bool isTrackingEnabled) {
    AbstractAnalyticsService::Initialize(isTrackingEnabled);
    Quorlane::Logger().LogInfo("Initialize AppMetrica");
    // Falls back to the shared instances when the locator supplied no settings.
    const AppMetricaSettings& settings = _settings ? *_settings : AppMetricaSettings::Instance();
    const LoggingSettings& logging = _loggingSettings ? *_loggingSettings : LoggingSettings::Instance();
    AppMetricaConfig config(settings.ApiKey());
    // Set before Activate, which receives the finished config.
    config.Logs = logging.IsExternalSdkInfoLogEnabled(&Quorlane::Prefs());
    if (!_client) _client = Quorlane::ServiceLocator().Resolve<IAppMetricaClient>();
    if (_client) _client->Activate(config);
    InvokeOnServiceInitialized(InitializationStatus::Success);
}

void AppMetricaAnalyticsService::SendEventToService(const std::string& eventName, const EventProperties& properties,
                                                    bool force) {
    std::string json;
    // Null and empty properties both leave the text empty, which selects the name-only report
    // below.
    if (properties && !properties->Empty()) json = JsonUtility::Serialize(JsonValue(*properties));
    if (_client) {
        if (json.empty())
            _client->ReportEvent(eventName);
        else
            _client->ReportEvent(eventName, json);
    }
    Quorlane::Logger().LogEvent(Name, eventName, std::string_view(json));
    // Flushed after the report, so this event is in the buffer being sent.
    if (force) AppMetricaUtility::ForceSendEvents();
}

}  // namespace sdk
