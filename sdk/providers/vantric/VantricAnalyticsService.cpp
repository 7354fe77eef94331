/*
 * Starts the native library through a facade and passes events and settings on to it.
 * ResolveDependencies collects the settings, Initialize builds and configures the facade, and from
 * then on the other methods forward to it. The _facade pointer is the state they share: while it
 * is null, each forwarding method returns without sending or storing anything.
 */
#include "sdk/providers/vantric/VantricAnalyticsService.h"

#include "sdk/providers/vantric/VantricAnalyticsSettings.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/LoggingSettings.h"

namespace sdk {

VantricAnalyticsService::VantricAnalyticsService() : AbstractAnalyticsService(Name) {}

VantricAnalyticsService::~VantricAnalyticsService() = default;

void VantricAnalyticsService::ResolveDependencies(IServiceLocator& locator) {
    _settings = locator.Resolve<VantricAnalyticsSettings>();
    _loggingSettings = locator.Resolve<LoggingSettings>();
}

void VantricAnalyticsService::Initialize(bool isTrackingEnabled) {
    AbstractAnalyticsService::Initialize(isTrackingEnabled);
    Quorlane::Logger().LogInfo("Initialize VantricAnalytics");
    // Unbound settings (a locator without the installer's binding or the logger's) fall back to
    // the assets themselves.
    const VantricAnalyticsSettings& settings = _settings ? *_settings : VantricAnalyticsSettings::Instance();
    const LoggingSettings& logging = _loggingSettings ? *_loggingSettings : LoggingSettings::Instance();
    if (settings.AndroidApiKey().empty())
        Quorlane::Logger().LogWarning("[VantricAnalytics] No API key is set for this platform in " +
                                      std::string(VantricAnalyticsSettings::AssetName));

    // The log switch, server and COPPA flag are applied before Init, so they are in place when the
    // library is started. An empty key has only caused a warning above, and the start still goes
    // on. Success is reported last, when Facade() already returns the configured object.
    _facade = std::make_unique<VantricAnalyticsSDK::VantricAnalytics>();
    _facade->EnableLog(logging.IsExternalSdkInfoLogEnabled(&Quorlane::Prefs()));
    _facade->SetServer(settings.AndroidServerName());
    _facade->SetPrivacyRestrictionCoppa(false);
    _facade->Init(settings.AndroidApiKey());
    // The library reports nothing back: the start always counts as a success.
    InvokeOnServiceInitialized(InitializationStatus::Success);
}

void VantricAnalyticsService::SendEventToService(const std::string& eventName, const EventProperties& properties,
                                                 bool force) {
    if (!_facade) return;
    _facade->SendEvent(eventName, properties);
    // A null property map is logged as this shared empty object, because the log call needs a real
    // object to refer to.
    static const JsonObject none;
    Quorlane::Logger().LogEvent(ServiceName(), eventName, properties ? *properties : none);
    // The flush comes after SendEvent so that it covers the event just handed over.
    if (force) ForceSendEvents();
}

void VantricAnalyticsService::ForceSendEvents() {
    if (!_facade) return;
    _facade->ForceSendEvents();
    Quorlane::Logger().LogInfo(std::string(ServiceName()) + ": Force Send Events");
}

void VantricAnalyticsService::SetAppsFlyerId(const std::string& id) {
    if (_facade) _facade->SetAppsFlyerId(id);
}

void VantricAnalyticsService::SetGameLevelNumber(int level, std::optional<int> stage) {
    if (_facade) _facade->SetGameLevelNumber(level, stage);
}

void VantricAnalyticsService::SetMinTimeBetweenSessionsMillis(std::int64_t millis) {
    if (_facade) _facade->SetMinTimeBetweenSessionsMillis(millis);
}

void VantricAnalyticsService::SetAbProperties(const std::string& source, const JsonObject& properties) {
    if (_facade) _facade->SetAbProperties(source, &properties);
}

// The key list is left unnamed because it has no influence: a call with one key or with none has
// the same effect.
void VantricAnalyticsService::RemoveAbProperties(const std::vector<std::string>&) {
    // The library clears all its A/B properties at once.
    if (_facade) _facade->RemoveAbProperties();
}

}  // namespace sdk
