/*
 * Drives a Firebase client on behalf of the analytics layer. ResolveDependencies fetches the
 * client, Initialize starts its asynchronous dependency check, and OnDependenciesChecked turns the
 * outcome into a success or failure report. OnInitialized then settles consent before it turns
 * collection on and asks for the instance id, while SendEventToService converts properties into
 * typed parameters. The client may be null, in which case the start fails and later calls skip
 * Firebase. Client callbacks can outlive the service, so they check a weak copy of the _alive
 * token before they touch it and pass their work through OnMainThread.
 */
#include "sdk/providers/firebase/FirebaseAnalyticsService.h"

#include "sdk/providers/firebase/FirebaseUtility.h"

#include "sdk/analytics/AnalyticsValueText.h"
#include "sdk/analytics/UserAnalytics.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/locator/engine_type_names.h"
#include "sdk/core/logging/LoggingSettings.h"
#include "sdk/services/consent/IConsentManager.h"

#include "engine/rx/MainThreadDispatcher.h"
#include "engine/text/EnumNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace sdk {
namespace {

FirebaseConsentStatus StatusOf(bool granted) {
    return granted ? FirebaseConsentStatus::Granted : FirebaseConsentStatus::Denied;
}

// The capitalised spelling also reaches Firebase as the text of boolean parameters, through
// CultureText, so changing it would alter event data as well as log lines.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The value's text in the current culture, as Firebase's text parameters take it.
std::string CultureText(const JsonValue& value) {
    std::ostringstream out;
    // std::locale() is a copy of the global C++ locale at the time of the call, so number
    // formatting such as the decimal separator follows it.
    out.imbue(std::locale());
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // A null value writes nothing, so its parameter is sent with an empty text rather than
            // dropped.
            if constexpr (std::is_same_v<V, std::monostate>) {
            } else if constexpr (std::is_same_v<V, bool>) {
                out << TrueFalse(v);
            } else if constexpr (std::is_same_v<V, char>) {
                out << v;
            } else if constexpr (std::is_same_v<V, std::string>) {
                out << v;
            } else if constexpr (std::is_same_v<V, JsonArray> || std::is_same_v<V, JsonObject>) {
                // Arrays and objects have no stream operator to rely on here, so the whole value
                // is handed to AnalyticsValueText instead of the visited alternative.
                out << AnalyticsValueText(value);
            } else {
                out << v;
            }
        },
        value.Raw());
    return out.str();
}

// Keeps numbers numeric: a 32-bit 7 is widened to a 64-bit 7 and a double 0.25 stays a double,
// while a boolean true becomes the text "True". The numeric types are tried first because
// CultureText would turn them into strings.
FirebaseParameter ToParameter(const std::string& name, const JsonValue& value) {
    if (const auto* i = value.As<std::int32_t>()) return {name, static_cast<std::int64_t>(*i)};
    if (const auto* l = value.As<std::int64_t>()) return {name, *l};
    if (const auto* d = value.As<double>()) return {name, *d};
    return {name, CultureText(value)};
}

}  // namespace

FirebaseAnalyticsService::FirebaseAnalyticsService() : AbstractAnalyticsService("Firebase") {}

void FirebaseAnalyticsService::ResolveDependencies(IServiceLocator& locator) {
    _dispatcher = locator.Resolve<engine::rx::MainThreadDispatcher>();
    _loggingSettings = Quorlane::ServiceLocator().Resolve<LoggingSettings>();
    _client = locator.Resolve<IFirebaseAnalyticsClient>();
}

bool FirebaseAnalyticsService::IsStoreAndAccessDeviceInfoAllowed() const {
    return FirebaseUtility::IsStoreAndAccessDeviceInfoAllowed();
}

// Holds only a weak reference to the token, so a queued action does not prolong the service's life
// and is dropped if the service is gone when its turn comes. This is what lets callers capture a
// raw this. Without a dispatcher the action runs at once on the calling thread, so callers must
// not rely on it being deferred.
void FirebaseAnalyticsService::OnMainThread(std::function<void()> action) {
    std::weak_ptr<bool> alive = _alive;
    auto guarded = [alive, action = std::move(action)] {
        if (!alive.expired()) action();
    };
    if (auto dispatcher = _dispatcher.lock())
        dispatcher->Post(std::move(guarded));
    else
        guarded();
}

void FirebaseAnalyticsService::Initialize(bool isTrackingEnabled) {
    AbstractAnalyticsService::Initialize(isTrackingEnabled);
    Quorlane::Logger().LogInfo("Initialize Firebase");
    // Computes the storage flag and its crash-reporting key before the dependency check, so both
    // are set even if the check fails or never answers.
    FirebaseUtility::UpdateIsStoreAndAccessDeviceInfoAllowed();
    if (!_client) {
        Quorlane::Logger().LogError(fmt::format("Could not resolve all Firebase dependencies: {0}",
                                                engine::EnumName(DependencyStatus::UnavailableOther)));
        InvokeOnServiceInitialized(InitializationStatus::Failed);
        return;
    }
    // The client may answer after the service is destroyed, so the callback tests this token
    // before it calls a member through this.
    std::weak_ptr<bool> alive = _alive;
    _client->CheckAndFixDependenciesAsync([this, alive](FirebaseTask<DependencyStatus> task) {
        if (alive.expired()) return;
        OnMainThread([this, task = std::move(task)] { OnDependenciesChecked(task); });
    });
}

void FirebaseAnalyticsService::OnDependenciesChecked(const FirebaseTask<DependencyStatus>& task) {
    std::optional<TaskError> exception;
    // Passing true marks the failure as critical: a Firebase exception is logged here even when
    // storing device information is not allowed. The call also refreshes that flag when the task
    // carries no exception.
    if (FirebaseUtility::IsNeedLogException(task, true, exception) && exception)
        FirebaseUtility::LogException(*exception);
    const DependencyStatus status = SafeGetTaskResult(&task, DependencyStatus::UnavailableOther);
    if (status != DependencyStatus::Available) {
        // Already on the main thread, but the report is queued once more, so with a live
        // dispatcher this function returns before listeners hear of the failure.
        OnMainThread([this, status] {
            Quorlane::Logger().LogError(
                fmt::format("Could not resolve all Firebase dependencies: {0}", engine::EnumName(status)));
            InvokeOnServiceInitialized(InitializationStatus::Failed);
        });
        return;
    }
    // Reached only with the status Available; the failure branch above returns before the default
    // app is touched.
    _client->TouchDefaultApp();
    // The SDK's Info level maps to Firebase's more detailed Debug level, while Warning and Error
    // map to their namesakes. Another level logs an error and leaves Firebase's level unset here,
    // without stopping the start.
    switch (Quorlane::Logger().GetLogLevel()) {
        case LogLevel::Info:
            _client->SetLogLevel(FirebaseLogLevel::Debug);
            break;
        case LogLevel::Warning:
            _client->SetLogLevel(FirebaseLogLevel::Warning);
            break;
        case LogLevel::Error:
            _client->SetLogLevel(FirebaseLogLevel::Error);
            break;
        default:
            Quorlane::Logger().LogError("Unsupported LogLevel");
            break;
    }
    OnMainThread([this] {
        // Subscribers to the ready event run before success is reported, so what they set up is in
        // place when the service counts as initialized.
        _onDependenciesReady.Invoke();
        InvokeOnServiceInitialized(InitializationStatus::Success);
    });
}

// Looks the manager up on each call and returns null when none is bound, so both callers test the
// result.
std::shared_ptr<IConsentManager> FirebaseAnalyticsService::ConsentManager() const {
    auto& locator = Quorlane::ServiceLocator();
    if (!locator.IsBound<IConsentManager>()) return nullptr;
    return locator.Resolve<IConsentManager>();
}

void FirebaseAnalyticsService::OnInitialized() {
    const std::string name(ServiceName());
    const auto consent = ConsentManager();
    // With a manager whose consent the user can change, no statuses are set here. In the other
    // case, including no manager at all, the four types are granted explicitly.
    if (consent && consent->IsUserConsentMutable()) {
        Quorlane::Logger().LogInfo("[" + name + "] User from CMP zone => flags automated");
    } else {
        Quorlane::Logger().LogInfo("[" + name +
                                   "] No automation for consent (no admob or not cmp user) => allow analytics and "
                                   "grant statuses");
        SetConsent(true, true, true, true);
        Quorlane::Logger().LogInfo("[" + name + "]: consent set to Granted for all types (non-CMP).");
    }
    // Comes after the consent decision, so that in the non-CMP case the grants reach the client
    // before collection is enabled.
    SetAnalyticsCollectionStatus(true);
    RequestAnalyticsInstanceIdAsync([](const std::string& id) {
        if (auto user = Quorlane::ServiceLocator().Resolve<UserInfo>()) user->SetFirebaseID(id);
    });
    AbstractAnalyticsService::OnInitialized();
}

void FirebaseAnalyticsService::SetConsent(bool analyticsStorage, bool adStorage, bool adUserData,
                                          bool adPersonalization) {
    if (!_client) return;
    _client->SetConsent({{FirebaseConsentType::AnalyticsStorage, StatusOf(analyticsStorage)},
                         {FirebaseConsentType::AdStorage, StatusOf(adStorage)},
                         {FirebaseConsentType::AdUserData, StatusOf(adUserData)},
                         {FirebaseConsentType::AdPersonalization, StatusOf(adPersonalization)}});
}

void FirebaseAnalyticsService::SetAnalyticsCollectionStatus(bool enabled) {
    Quorlane::Logger().LogInfo(
        fmt::format("[{0}] analytics collection enabled = {1}.", ServiceName(), TrueFalse(enabled)));
    if (_client) _client->SetAnalyticsCollectionEnabled(enabled);
}

// The callback runs only for an id that has visible characters. A missing client, a failed task or
// a blank id leaves it uncalled, so a caller must not wait for it.
void FirebaseAnalyticsService::RequestAnalyticsInstanceIdAsync(std::function<void(const std::string&)> callback) {
    if (!_client) return;
    std::weak_ptr<bool> alive = _alive;
    _client->GetAnalyticsInstanceIdAsync([this, alive, callback = std::move(callback)](FirebaseTask<std::string> task) {
        if (alive.expired()) return;
        OnMainThread([this, callback, task = std::move(task)] {
            std::optional<TaskError> exception;
            // Not critical, unlike the dependency check: a Firebase exception is logged only if
            // storage is allowed. The call refreshes the flag that the failure branch reads below.
            if (FirebaseUtility::IsNeedLogException(task, false, exception) && exception)
                FirebaseUtility::LogException(*exception);
            if (task.IsCompletedSuccessfully()) {
                const std::string id = task.IsFaulted || !task.Result ? std::string() : *task.Result;
                // all_of is true for an empty range, so an empty id counts as blank just like "
                // ". The unsigned char parameter matters because isspace is undefined for negative
                // values.
                const bool blank =
                    std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; });
                if (!blank && callback) OnMainThread([callback, id] { callback(id); });
                return;
            }
            const bool allowed = FirebaseUtility::IsStoreAndAccessDeviceInfoAllowed();
            OnMainThread([allowed] {
                const std::string line = fmt::format(
                    "Failed to get analytics instance id. Store and access info allowed: {0}", TrueFalse(allowed));
                // Without storage permission a missing id is an expected outcome and only a
                // warning; with permission it is an error.
                if (allowed)
                    Quorlane::Logger().LogError(line);
                else
                    Quorlane::Logger().LogWarning(line);
            });
        });
    });
}

void FirebaseAnalyticsService::SubscribeToConsentManagerEvents() {
    const auto consent = ConsentManager();
    if (!consent) return;
    std::weak_ptr<bool> alive = _alive;
    _consentSubscription = consent->OnConsentStatusUpdate().Add([this, alive] {
        if (!alive.expired()) OnConsentStatusChanged();
    });
}

// Reads the flags afresh from the stored consent data and applies them to both consent and
// collection. If analytics storage is denied, collection is switched off too, and a later grant
// switches it on again.
void FirebaseAnalyticsService::OnConsentStatusChanged() {
    const std::string name(ServiceName());
    Quorlane::Logger().LogInfo("[" + name + "] Consent status changed, updating consent from FirebaseUtility.");
    const FirebaseConsentFlags flags = FirebaseUtility::GetFirebaseConsentFlags();
    SetConsent(flags.AnalyticsStorage, flags.AdStorage, flags.AdUserData, flags.AdPersonalization);
    SetAnalyticsCollectionStatus(flags.AnalyticsStorage);
    Quorlane::Logger().LogInfo("[" + name + "]: consent updated from TCF." +
                               fmt::format(" analyticsStorage={0}, adStorage={1},", TrueFalse(flags.AnalyticsStorage),
                                           TrueFalse(flags.AdStorage)) +
                               fmt::format(" adUserData={0}, adPersonalization={1}.", TrueFalse(flags.AdUserData),
                                           TrueFalse(flags.AdPersonalization)));
}

void FirebaseAnalyticsService::SendEventToService(const std::string& eventName, const EventProperties& properties,
                                                  bool) {
    std::vector<FirebaseParameter> parameters;
    // Null properties and an empty set end alike: no parameters, and the client overload that
    // takes only the name.
    if (properties)
        for (const auto& [key, value] : *properties) parameters.push_back(ToParameter(key, value));
    if (_client) {
        if (parameters.empty())
            _client->LogEvent(eventName);
        else
            _client->LogEvent(eventName, parameters);
    }
    // Stands in for null properties in the log call. The event is logged even when there is no
    // client to send it to.
    static const JsonObject none;
    Quorlane::Logger().LogEvent("Firebase", eventName, properties ? *properties : none);
}

}  // namespace sdk
