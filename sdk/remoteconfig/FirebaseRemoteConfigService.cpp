/*
 * Fetches remote configuration through a Firebase client, works out how fresh it is and hands out
 * values by key. A fetch runs from Fetch through OnFetchCompleted and Activate to
 * NotifyFetchCompleted, and failures on the way end in NotifyFetchFailed; both refresh keys and
 * status before raising their event. Initialize comes first, as it subscribes to the update
 * listener, whose tracking starts after a completed fetch. The configurator at the end binds
 * service and listener when Firebase is the preferred choice.
 */
#include "sdk/remoteconfig/FirebaseRemoteConfigService.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cmath>

namespace sdk {

namespace {

const char* FetchStatusName(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    // Reached by a value outside the three named ones, since the switch has no default.
    return "Unknown";
}

// Used for log text alone; freshness is computed from the time points themselves.
std::string LocalTime(std::chrono::system_clock::time_point t) {
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(std::chrono::system_clock::to_time_t(t)));
}

}  // namespace

// --- shared part -------------------------------------------------------------------------------

AbstractRemoteConfigService::~AbstractRemoteConfigService() {
    // The subscription captures this, and the listener is shared and may outlive the service, so
    // it has to be removed here. StopTracking does nothing if tracking never began.
    if (_listener) {
        _listener->Updated().Remove(_listenerSubscription);
        _listener->StopTracking();
    }
}

// Call it once for a service: a single subscription handle is remembered, and that is the one the
// destructor removes.
void AbstractRemoteConfigService::Initialize(const std::map<std::string, ConfigValue>&) {
    _listener = Quorlane::ServiceLocator().Resolve<IRemoteConfigUpdateListener>();
    if (_listener) _listenerSubscription = _listener->Updated().Add([this] { OnUpdated(); });
}

// The old status is logged before it is overwritten, and the new one is stored before the event,
// so a handler that reads the status sees the new value. The event is raised even when the status
// stays the same.
void AbstractRemoteConfigService::SetStatus(RemoteConfigStatus status) {
    Quorlane::Logger().LogInfo(fmt::format("{0} new remote service status: {1}, old: {2}", RemoteConfigLabel(),
                                           engine::EnumName(status), engine::EnumName(_status)));
    _status = status;
    _statusChanged.Invoke(status);
}

// Keys and status are brought up to date before the fetched event, so its handlers can read values
// at once. StartTracking may be called after every fetch, because it returns early when already
// tracking.
void AbstractRemoteConfigService::NotifyFetchCompleted() {
    if (_listener) _listener->StartTracking();
    CacheKeys();
    SetStatus(GetActualStatus());
    _fetched.Invoke();
}

// A failed fetch does not by itself mean defaults: the status is worked out anew and may be Cached
// if an earlier fetch succeeded. The error event comes last, after that status is in place.
void AbstractRemoteConfigService::NotifyFetchFailed(ErrorType type, const std::string& text) {
    CacheKeys();
    SetStatus(GetActualStatus());
    _fetchError.Invoke(RemoteConfigError{type, text});
}

// An update that arrives while the status is NotInitialized is dropped. Otherwise the status
// becomes Remotes directly, without the age check of GetActualStatus, and the values are refreshed
// before anyone is told.
void AbstractRemoteConfigService::OnUpdated() {
    if (_status == RemoteConfigStatus::NotInitialized) return;
    UpdateValues();
    SetStatus(RemoteConfigStatus::Remotes);
    _valuesUpdated.Invoke();
    std::string values;
    for (const auto& [k, v] : GetAllKeyValues()) values += (values.empty() ? "" : ", ") + k + ": " + v.StringValue;
    Quorlane::Logger().LogInfo(RemoteConfigLabel() + fmt::format("Remote updated values: {0}", values));
}

// --- Firebase backend --------------------------------------------------------------------------

FirebaseRemoteConfigService::FirebaseRemoteConfigService()
    : FirebaseRemoteConfigService(Quorlane::ServiceLocator().Resolve<IFirebaseRemoteConfig>(),
                                  [] { return std::chrono::system_clock::now(); }) {}

// The clock supplies the present time for GetActualStatus, so a caller can fix the age of a fetch
// by passing its own.
FirebaseRemoteConfigService::FirebaseRemoteConfigService(std::shared_ptr<IFirebaseRemoteConfig> client, Clock clock)
    : _client(std::move(client)), _clock(std::move(clock)) {}

// The default keys are recorded at once, so Known accepts them before the first fetch. The client
// receives the defaults as text and its completion is not awaited.
void FirebaseRemoteConfigService::Initialize(const std::map<std::string, ConfigValue>& defaults) {
    AbstractRemoteConfigService::Initialize(defaults);
    std::map<std::string, std::string> texts;
    for (const auto& [k, v] : defaults) {
        _keys.insert(k);
        texts[k] = v.StringValue;
    }
    if (_client) _client->SetDefaultsAsync(std::move(texts));
}

// Without a settings instance, or with a negative setting, the result is 0: -5 gives 0 and 3600
// stays 3600.
std::chrono::seconds FirebaseRemoteConfigService::Expiration() const {
    if (!FirebaseRemoteConfigSettings::DoesInstanceExist()) return std::chrono::seconds(0);
    return std::chrono::seconds(std::max(FirebaseRemoteConfigSettings::Instance().ExpirationTimeInSeconds, 0));
}

// The token stands for the fetch being waited for; its lifetime counts, not the number in it. A
// second Fetch replaces it, so the answer to the first finds its token expired and is ignored. It
// is made before FetchAsync so that even an immediate answer finds it.
void FirebaseRemoteConfigService::Fetch() {
    _fetchCancelled = false;
    _fetchToken = std::make_shared<int>(0);
    if (!_client) {
        NotifyFetchFailed(ErrorType::FetchFailed, "Fetch was not completed, error occured no remote-config client;");
        return;
    }
    std::weak_ptr<int> token = _fetchToken;
    std::weak_ptr<bool> alive = _alive;
    _client->FetchAsync(Expiration(), [this, token, alive](TaskResult result) {
        // Weak pointers let the callback notice that the service is gone before it touches any
        // member.
        if (alive.expired() || token.expired()) return;  // the wait was cancelled
        OnFetchCompleted(result);
    });
}

void FirebaseRemoteConfigService::OnFetchCompleted(const TaskResult& result) {
    // Cleared before any notification, so that a handler which starts another Fetch keeps the new
    // token.
    _fetchToken.reset();
    const auto info = _client->Info();
    if (_fetchCancelled) {
        NotifyFetchFailed(ErrorType::Cancelled, "Fetch was manually cancelled");
        return;
    }
    // The task's own outcome is checked before the client's status, and only a finished task with
    // status Success goes on to Activate.
    if (!result.Completed || result.Faulted) {
        NotifyFetchFailed(ErrorType::FetchFailed, fmt::format("Fetch was not completed, last failure reason: {0}",
                                                              info.LastFetchFailureReason));
        return;
    }
    switch (info.LastFetchStatus) {
        case LastFetchStatus::Pending:
            NotifyFetchFailed(ErrorType::FetchPending,
                              fmt::format("{0} Fetch still in pending, last failure reason: {1}", RemoteConfigLabel(),
                                          info.LastFetchFailureReason));
            return;
        case LastFetchStatus::Success:
            Quorlane::Logger().LogInfo(RemoteConfigLabel() + "Fetch is completed");
            Activate();
            return;
        case LastFetchStatus::Failure:
            NotifyFetchFailed(ErrorType::FetchFailed, fmt::format("{0} Fetch failed with reason: {1}",
                                                                  RemoteConfigLabel(), info.LastFetchFailureReason));
            return;
    }
    NotifyFetchFailed(ErrorType::FetchFailed,
                      fmt::format("{0} Fetch failed with unknown status, last failure reason: {1}", RemoteConfigLabel(),
                                  info.LastFetchFailureReason));
}

// The token is already gone here, so CancelFetch no longer stops the sequence or reports an error;
// the callback checks only that the service still exists. The bool from the client is not used:
// finishing without a fault is enough.
void FirebaseRemoteConfigService::Activate() {
    std::weak_ptr<bool> alive = _alive;
    _client->ActivateAsync([this, alive](TaskResult result, bool) {
        if (alive.expired()) return;
        if (!result.Completed || result.Faulted) {
            NotifyFetchFailed(ErrorType::ActivationFailed,
                              fmt::format("{0} activation failed: {1} {2}", RemoteConfigLabel(),
                                          result.Completed ? "Faulted" : "Canceled", result.Exception));
            return;
        }
        // Read after activation. With an expiration of 3600 seconds, a fetch at 10:00:00 is logged
        // as expiring at 11:00:00.
        const auto fetchTime = _client->Info().FetchTime;
        Quorlane::Logger().LogInfo(
            RemoteConfigLabel() +
            fmt::format("Remote data loaded and ready for use. Last fetch time {0}. ", LocalTime(fetchTime)) +
            fmt::format("Will expire at {0}", LocalTime(fetchTime + Expiration())));
        NotifyFetchCompleted();
    });
}

// Gives up waiting rather than stopping the client's request: a late answer finds its token
// expired. With no fetch in progress no error event is raised.
void FirebaseRemoteConfigService::CancelFetch() {
    _fetchCancelled = true;
    // Must be read before the reset, which would make it false every time.
    const bool running = _fetchToken != nullptr;
    _fetchToken.reset();
    Quorlane::Logger().LogInfo(
        fmt::format("[RemoteConfig] actual status on cancel {0}", engine::EnumName(GetActualStatus())));
    if (running) NotifyFetchFailed(ErrorType::Cancelled, "Fetch was manually cancelled;");
}

// Remotes needs both a successful last fetch and an age within the threshold. Failing that, a
// fetch time still at the clock's epoch counts as never fetched and gives Defaults, and any other
// time gives Cached. Without a client the answer is Defaults.
RemoteConfigStatus FirebaseRemoteConfigService::GetActualStatus() {
    if (!_client) return RemoteConfigStatus::Defaults;
    const auto info = _client->Info();
    // Both ends in UTC, so a change of the clocks' local offset cannot turn fresh values into old.
    const float elapsed = std::floor(std::chrono::duration<float>(_clock() - info.FetchTime).count());
    const auto seconds = static_cast<long long>(elapsed);
    Quorlane::Logger().LogInfo(
        fmt::format("{0} Last fetch status {1} {2} {3}, time since last fetch {4}, has keys ? {5}", RemoteConfigLabel(),
                    FetchStatusName(info.LastFetchStatus), LocalTime(info.FetchTime), info.LastFetchFailureReason,
                    seconds, _client->Keys().empty() ? "False" : "True"));
    if (seconds <= RemotesFetchThresholdSeconds && info.LastFetchStatus == LastFetchStatus::Success)
        return RemoteConfigStatus::Remotes;
    if (info.FetchTime == std::chrono::system_clock::time_point{}) return RemoteConfigStatus::Defaults;
    return RemoteConfigStatus::Cached;
}

// A non-empty list replaces the known keys entirely. An empty one changes nothing, so the keys of
// the defaults stay usable.
void FirebaseRemoteConfigService::CacheKeys() {
    if (!_client) return;
    auto keys = _client->Keys();
    if (!keys.empty()) _keys = std::set<std::string>(keys.begin(), keys.end());
}

// Values are rebuilt from their text, so their typed views parse by ConfigValue's rules.
std::map<std::string, ConfigValue> FirebaseRemoteConfigService::GetAllKeyValues() {
    std::map<std::string, ConfigValue> out;
    if (!_client) return out;
    for (const auto& [k, v] : _client->AllValues()) out.emplace(k, ConfigValue(v.StringValue));
    return out;
}

// Guards the getters: true also means that the client exists, so they may use it without a test of
// their own. A miss logs a warning at each lookup.
bool FirebaseRemoteConfigService::Known(const std::string& key) {
    if (_client && _keys.count(key)) return true;
    Quorlane::Logger().LogWarning(RemoteConfigLabel() + " Has no data for " + key + ", return type default value");
    return false;
}

bool FirebaseRemoteConfigService::GetBool(const std::string& key) {
    return Known(key) && _client->GetValue(key).BooleanValue();
}
std::string FirebaseRemoteConfigService::GetString(const std::string& key) {
    return Known(key) ? _client->GetValue(key).StringValue : std::string();
}
std::int64_t FirebaseRemoteConfigService::GetLong(const std::string& key) {
    return Known(key) ? _client->GetValue(key).LongValue() : 0;
}
std::int32_t FirebaseRemoteConfigService::GetInt(const std::string& key) {
    // Keeps the low 32 bits instead of limiting the value: 4294967297 gives 1, and 3000000000
    // gives -1294967296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(GetLong(key))));
}
double FirebaseRemoteConfigService::GetDouble(const std::string& key) {
    return Known(key) ? _client->GetValue(key).DoubleValue() : 0.0;
}
float FirebaseRemoteConfigService::GetFloat(const std::string& key) {
    // Goes through GetDouble, so a missing key is warned about there and gives 0.
    return static_cast<float>(GetDouble(key));
}
std::vector<std::uint8_t> FirebaseRemoteConfigService::GetBytes(const std::string& key) {
    return Known(key) ? _client->GetValue(key).ByteArrayValue() : std::vector<std::uint8_t>{};
}

// --- update listener ---------------------------------------------------------------------------

FirebaseRemoteConfigUpdateListener::FirebaseRemoteConfigUpdateListener(std::shared_ptr<IFirebaseRemoteConfig> client)
    : _client(std::move(client)) {}

// The tracking flag prevents a second subscription, which would raise Updated twice for one
// change. The callback holds a bare this, so the subscription must be removed while the listener
// is alive.
void FirebaseRemoteConfigUpdateListener::StartTracking() {
    if (_tracking || !_client || !FirebaseRemoteConfigSettings::Instance().IsRuntimeUpdateSupported) return;
    _tracking = true;
    _subscription = _client->OnConfigUpdated().Add(
        [this](const std::vector<std::string>& keys, const std::optional<std::string>& error) {
            // Asked again at each update, so switching the setting off silences a subscription
            // that already exists.
            if (!FirebaseRemoteConfigSettings::Instance().IsRuntimeUpdateSupported) return;
            if (error) {
                Quorlane::Logger().LogInfo(
                    fmt::format("[RemoteConfig] [Firebase] Error occurred while listening: {0}", *error));
                return;
            }
            std::string joined;
            for (const auto& k : keys) joined += (joined.empty() ? "" : ", ") + k;
            Quorlane::Logger().LogInfo("[RemoteConfig] [Firebase] Updated keys: " + joined);
            _updated.Invoke();
        });
}

// Clearing the flag lets a later StartTracking subscribe again.
void FirebaseRemoteConfigUpdateListener::StopTracking() {
    if (!_tracking) return;
    _tracking = false;
    if (_client) _client->OnConfigUpdated().Remove(_subscription);
}

// --- binding hook ------------------------------------------------------------------------------

namespace {
// A static inside the function is built on first use, so a factory can be registered even while
// other static objects are still being set up.
FirebaseRemoteConfigConfigurator::InstallerFactory& AbTestInstallerFactory() {
    static FirebaseRemoteConfigConfigurator::InstallerFactory factory;
    return factory;
}
}  // namespace

// Must run before Configure, which reads the factory once as it runs.
void FirebaseRemoteConfigConfigurator::SetAbTestInstallerFactory(InstallerFactory factory) {
    AbTestInstallerFactory() = std::move(factory);
}

void FirebaseRemoteConfigConfigurator::Configure(IServiceLocator& locator) {
    if (RemoteConfigSettings::Instance().PreferredRemoteConfigService != RemoteConfigServiceType::Firebase) return;
    locator.Bind<IRemoteConfigUpdateListener>().FromMethod([] {
        // The weak pointer makes all holders share one listener without keeping it alive: once the
        // last one lets go, the next request makes a new one. The client is resolved at that
        // moment, not when the binding is made.
        static std::weak_ptr<IRemoteConfigUpdateListener> made;
        auto listener = made.lock();
        if (!listener) {
            listener = std::make_shared<FirebaseRemoteConfigUpdateListener>(
                Quorlane::ServiceLocator().Resolve<IFirebaseRemoteConfig>());
            made = listener;
        }
        return listener;
    });
    locator.Bind<IRemoteConfigService>().AsSingleton<FirebaseRemoteConfigService>(true);
    // Both an unset factory and one that returns null leave the locator without the extra
    // installer.
    if (const auto& factory = AbTestInstallerFactory()) {
        if (auto installer = factory()) locator.AddInstaller(std::move(installer));
    }
}

}  // namespace sdk
