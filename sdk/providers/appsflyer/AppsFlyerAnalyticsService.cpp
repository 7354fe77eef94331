/*
 * Takes the AppsFlyer SDK from setup to running and forwards events and ad revenue to it.
 * ResolveDependencies supplies the locator and settings, PreInitialize initialises the SDK and
 * creates the listener, and Initialize starts the SDK and the modules. That order matters, because
 * each step uses what the one before it stored. Once started, a routine keeps the user id in
 * UserInfo up to date.
 */
#include "sdk/providers/appsflyer/AppsFlyerAnalyticsService.h"

#include "sdk/providers/appsflyer/AppsFlyerDeepLinkService.h"
#include "sdk/providers/appsflyer/AppsFlyerEvents.h"
#include "sdk/providers/appsflyer/AppsFlyerListener.h"
#include "sdk/providers/appsflyer/AppsFlyerModules.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsValueText.h"
#include "sdk/analytics/ServiceResponseAnalytics.h"
#include "sdk/analytics/UserAnalytics.h"

#include "sdk/services/consent/IConsentManager.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/LoggingSettings.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace sdk {

namespace {

// Names the factory's concrete class for the error log. The demangled text is allocated with
// malloc, hence std::free as the deleter; if demangling fails the mangled name is returned, so the
// log still has something to show.
std::string DemangledTypeName(const IAppsFlyerListenerFactory& factory) {
    const char* mangled = typeid(factory).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

}  // namespace

AppsFlyerAnalyticsService::AppsFlyerAnalyticsService() : AbstractAnalyticsService(AppsFlyerConstants::ServiceName) {}

// The locator is kept as a plain pointer and must outlive its use here. Methods that need one fall
// back to the global locator if this was never called, but the settings then stay null and the SDK
// gets an empty key and app id.
void AppsFlyerAnalyticsService::ResolveDependencies(IServiceLocator& locator) {
    _locator = &locator;
    _settings = locator.Resolve<AppsFlyerSettings>();
    _loggingSettings = locator.Resolve<LoggingSettings>();
}

void AppsFlyerAnalyticsService::PreInitialize() {
    auto& logger = Quorlane::Logger();
    IServiceLocator& locator = _locator ? *_locator : Quorlane::ServiceLocator();
    logger.LogInfo("[AppsFlyer] PreInitialize AppsFlyer");

    // Set before the SDK and the modules are initialised, so that their setup already runs with
    // the right debug flag. Without logging settings it is off.
    const bool debug = _loggingSettings && _loggingSettings->IsExternalSdkInfoLogEnabled(&Quorlane::Prefs());
    AppsFlyer::setIsDebug(debug);
    const auto modules = locator.IsBound<IAppsFlyerModule>() ? locator.ResolveMany<IAppsFlyerModule>()
                                                             : std::vector<std::shared_ptr<IAppsFlyerModule>>{};
    for (const auto& module : modules) module->SetDebug(debug);

    // Comes before initSDK, so whatever the deep link service sets up is in place by the time the
    // SDK is initialised.
    _deepLinkService = locator.Resolve<IAppsFlyerDeepLinkService>();
    if (_deepLinkService) _deepLinkService->Initialise();

    auto factory = locator.Resolve<IAppsFlyerListenerFactory>();
    if (!factory) {
        logger.LogError("AppsFlyerListenerFactory must be non-null. Default factory will be used.");
        factory = std::make_shared<AppsFlyerListenerFactory>();
    }
    // A missing factory is replaced by the default one, but a factory that returns null is not:
    // the error names its class and setup goes on without a listener, so the code below has to
    // allow for null.
    _listener = factory->CreateListener();
    if (_listener)
        locator.Bind<IAppsFlyerListener>().FromInstance(_listener);
    else
        logger.LogError("AppsFlyerListener must be non-null. Not valid factory was provided: " +
                        DemangledTypeName(*factory));

    // Start responses are reported only if the setting is on and the listener also implements
    // IResponseHandler; casting a null listener gives null, so that case is skipped too. The
    // callback captures this, so the service must be alive whenever the listener raises the event.
    if (_settings && _settings->IsInitializationAnalyticsActive) {
        if (auto* handler = dynamic_cast<IResponseHandler*>(_listener.get()))
            handler->RequestResponseReceived().Add([this](const ServiceResponseData& data) { OnStartResponse(data); });
    }

    // The SDK takes the listener's component, not the listener itself. The cast below gives null
    // if there is no component or it does not take conversion data.
    engine::Component* component = _listener ? _listener->Component() : nullptr;
    AppsFlyer::initSDK(_settings ? _settings->DevKey.Android() : std::string(),
                       _settings ? _settings->IosAppId : std::string(),
                       dynamic_cast<IAppsFlyerConversionData*>(component));
    // Without a listener the hub logs why and the SDK has no one to call back.
    AppsFlyerEvents::SetListener(_listener);
    // Each module gets the listener before its Init, so Init can already use it.
    for (const auto& module : modules) {
        module->SetAppsFlyerListener(_listener);
        module->Init();
    }
    AppsFlyerEvents::RaiseSdkInitCalled();

    // Exactly one of the two consent calls is made, and it happens before Initialize calls
    // startSDK.
    if (locator.Resolve<IConsentManager>()) {
        // The SDK reads the consent strings the consent form writes.
        AppsFlyer::enableTCFDataCollection(true);
    } else {
        AppsFlyer::setConsentData(false, std::nullopt, std::nullopt, std::nullopt);
    }
}

void AppsFlyerAnalyticsService::Initialize(bool isTrackingEnabled) {
    AbstractAnalyticsService::Initialize(isTrackingEnabled);
    IServiceLocator& locator = _locator ? *_locator : Quorlane::ServiceLocator();
    Quorlane::Logger().LogInfo("[AppsFlyer] Initialize AppsFlyer (StartSdk)");

    // The listener's object is moved under the analytics manager's parent only when both exist;
    // otherwise it stays where it is.
    if (auto managerSettings = locator.Resolve<IAnalyticsManagerSettings>()) {
        engine::Component* component = _listener ? _listener->Component() : nullptr;
        if (component && managerSettings->Parent())
            component->GetGameObject().GetTransform().SetParent(&managerSettings->Parent()->GetTransform());
    }
    AppsFlyer::startSDK();
    if (locator.IsBound<IAppsFlyerModule>())
        for (const auto& module : locator.ResolveMany<IAppsFlyerModule>()) module->Start();
    AppsFlyerEvents::RaiseSdkStartCalled();
    // Success means that the start calls were made, not that the SDK has answered; an answer comes
    // separately through OnStartResponse.
    InvokeOnServiceInitialized(InitializationStatus::Success);

    // Without a routine runner the id is not watched, and UserInfo gets no id from here, not even
    // the first one.
    if (auto runner = locator.Resolve<IRoutineRunner>()) runner->Run(WatchUserId(locator.Resolve<UserInfo>()));
}

// Owns what it uses: it may outlive the service in tests that reset the SDK.
engine::Routine AppsFlyerAnalyticsService::WatchUserId(std::shared_ptr<UserInfo> userInfo) {
    // The first id is passed on before any wait, even if it is empty; after that only changes are.
    // Reads of "", "a1" and "a1" lead to two calls, with "" and then "a1".
    std::string known = AppsFlyer::getAppsFlyerId();
    if (userInfo) userInfo->SetAppsFlyerID(known);
    while (true) {
        co_await engine::WaitForSecondsRealtime(UserIdCheckSeconds);
        // Checked straight after the wait, so that the SDK is not asked for an id while the
        // application quits. This is the loop's only exit.
        if (engine::Application* app = Quorlane::App(); app && app->IsQuitting()) co_return;
        std::string current = AppsFlyer::getAppsFlyerId();
        if (current == known) continue;
        known = std::move(current);
        if (userInfo) userInfo->SetAppsFlyerID(known);
    }
}

void AppsFlyerAnalyticsService::OnStartResponse(const ServiceResponseData& data) {
    IServiceLocator& locator = _locator ? *_locator : Quorlane::ServiceLocator();
    // Resolved on each response; if no such service is found, the response is dropped.
    if (auto service = locator.Resolve<IServiceResponseAnalyticsService>()) service->SendResponseFromService(data);
}

std::string AppsFlyerAnalyticsService::GetUserId() {
    return AppsFlyer::getAppsFlyerId();
}

void AppsFlyerAnalyticsService::SendAdRevenue(const AdRevenueData& data,
                                              const std::map<std::string, std::string>* additional) {
    AppsFlyer::logAdRevenue(data.MonetizationNetwork, data.MediationNetwork, data.CurrencyIso4217Code,
                            data.EventRevenue, additional);
}

std::map<std::string, std::string> AppsFlyerAnalyticsService::ToTextMap(const EventProperties& properties) {
    std::map<std::string, std::string> values;
    // Missing properties become an empty map, so the SDK still gets the event by its name.
    if (!properties) return values;
    for (const auto& [key, value] : *properties) values[key] = AnalyticsValueText(value);
    return values;
}

void AppsFlyerAnalyticsService::SendEventToService(const std::string& eventName, const EventProperties& properties,
                                                   bool) {
    // The same map is sent and logged, so the log shows the very texts given to the SDK. The force
    // flag has no effect here.
    const auto values = ToTextMap(properties);
    AppsFlyer::sendEvent(eventName, values);
    Quorlane::Logger().LogEvent(ServiceName(), eventName, values);
}

}  // namespace sdk
