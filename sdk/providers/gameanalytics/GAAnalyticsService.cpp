/*
 * Passes typed progression and ad events to the GameAnalytics client and mirrors them to the SDK's
 * event log. ResolveDependencies supplies the client and the logging settings, so it has to run
 * before Initialize for the client to be started. Progression events pick up the registered global
 * parameters on the way; ad events go with the caller's properties as they are. Without a client
 * the typed events still get their log line.
 */
#include "sdk/providers/gameanalytics/GAAnalyticsService.h"

#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/AnalyticsManager.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/LoggingSettings.h"

#include "engine/core/GameObject.h"
#include "engine/text/EnumNames.h"

#include <fmt/format.h>

namespace sdk {

GAAnalyticsService::GAAnalyticsService() : AbstractAnalyticsService("GameAnalytics") {}

void GAAnalyticsService::ResolveDependencies(IServiceLocator& locator) {
    _locator = &locator;
    _loggingSettings = locator.Resolve<LoggingSettings>();
    _client = locator.Resolve<IGameAnalyticsClient>();
}

void GAAnalyticsService::Initialize(bool isTrackingEnabled) {
    AbstractAnalyticsService::Initialize(isTrackingEnabled);
    Quorlane::Logger().LogInfo("Initialize GameAnalytics");
    // Falls back to the global locator when ResolveDependencies has not run.
    IServiceLocator& locator = _locator ? *_locator : Quorlane::ServiceLocator();
    if (auto settings = locator.Resolve<IAnalyticsManagerSettings>(); settings && settings->Parent())
        _clientObject = &settings->Parent()->CreateChild(ClientObjectName);
    if (_client) {
        // The info-log switch is set before the client starts, and it is off when no logging
        // settings were resolved.
        _client->SetEnabledInfoLogInBuild(_loggingSettings &&
                                          _loggingSettings->IsExternalSdkInfoLogEnabled(&Quorlane::Prefs()));
        _client->Initialize();
        _client->SubscribeMediationImpressions();
    }
    // Success is reported even when there is no client.
    InvokeOnServiceInitialized(InitializationStatus::Success);
}

EventProperties GAAnalyticsService::AttachGlobalParameters(EventProperties properties) {
    // Without a registry the properties pass through unchanged, null included.
    if (auto registry = Locator().Resolve<IAnalyticsGlobalParametersRegistry>())
        return registry->GetFor(ServiceName()).ApplyTo(std::move(properties));
    return properties;
}

void GAAnalyticsService::SendEvent(const std::string& eventName, EventProperties properties, bool force) {
    // The result goes straight to SendEventToService, which only writes an error line, so neither
    // the name nor the properties travel further.
    SendEventToService(eventName, AttachGlobalParameters(std::move(properties)), force);
}

void GAAnalyticsService::SendEventToService(const std::string&, const EventProperties&, bool) {
    Quorlane::Logger().LogError("GameAnalytics event sending not supported");
}

void GAAnalyticsService::SendGameEvent(GAProgressionStatus status, const std::string& progression,
                                       EventProperties properties) {
    properties = AttachGlobalParameters(std::move(properties));
    // Null properties become an empty object, so the client and the log line get the same fields
    // in either case.
    const JsonObject fields = properties ? *properties : JsonObject{};
    if (_client) _client->NewProgressionEvent(status, progression, fields, false);
    Quorlane::Logger().LogEvent("GameAnalytics", fmt::format("{0} - {1}", engine::EnumName(status), progression),
                                fields);
}

void GAAnalyticsService::SendAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                                     const std::string& placement, const EventProperties& properties) {
    const JsonObject fields = properties ? *properties : JsonObject{};
    if (_client) _client->NewAdEvent(action, type, sdkName, placement, fields, false);
    Quorlane::Logger().LogEvent(
        "GameAnalytics",
        fmt::format("{0} {1} {2} {3}", engine::EnumName(action), engine::EnumName(type), sdkName, placement), fields);
}

}  // namespace sdk
