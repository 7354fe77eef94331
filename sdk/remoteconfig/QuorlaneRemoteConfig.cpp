/*
 * Serves configuration values from a local cache and keeps that cache in step with a backend
 * resolved from the locator. Initialize caches the defaults, subscribes to the backend, fills the
 * records and then starts a fetch. After that a status change from the backend drives the work:
 * its values are saved, settings and records are refreshed, and only then are listeners told.
 * Typed reads look in the cache first, then ask the backend, and end at a fixed default when none
 * is bound.
 */
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"

#include "sdk/analytics/RemoteConfigAnalytics.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/ILogger.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace sdk {
namespace {

constexpr std::string_view DefaultLabel = "[RemoteConfig] ";
constexpr std::size_t ChunkLength = 991;

// The deleter does nothing because the singleton is not owned by this pointer; a default deleter
// would destroy it when the last copy goes.
std::shared_ptr<IRemoteConfigDefaults> DefaultsAsset() {
    return std::shared_ptr<IRemoteConfigDefaults>(&RemoteConfigDefaults::Instance(), [](IRemoteConfigDefaults*) {});
}

// The demangler allocates its result with malloc, hence the free, which also accepts null. When
// demangling fails the raw name is used. Only the part after the last "::" is kept, so "sdk::Foo"
// gives "Foo".
std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

JsonObject AsTexts(const std::map<std::string, ConfigValue>& values) {
    JsonObject out;
    for (const auto& [key, value] : values) out.Set(key, JsonValue(value.ToString()));
    return out;
}

}  // namespace

QuorlaneRemoteConfig::QuorlaneRemoteConfig()
    : QuorlaneRemoteConfig(Quorlane::ServiceLocator(), Quorlane::Logger(), DefaultsAsset()) {}

QuorlaneRemoteConfig::QuorlaneRemoteConfig(IServiceLocator& locator, ILogger& logger,
                                           std::shared_ptr<IRemoteConfigDefaults> defaults)
    : _locator(locator), _logger(logger), _defaults(std::move(defaults)) {}

// The handlers added in StartService capture this, and the shared backend may outlive the facade,
// so they must be removed here.
QuorlaneRemoteConfig::~QuorlaneRemoteConfig() {
    Unsubscribe();
}

void QuorlaneRemoteConfig::Unsubscribe() {
    if (!_service) return;
    _service->StatusChanged().Remove(_subStatus);
    _service->ValuesUpdated().Remove(_subUpdated);
    _service->FetchError().Remove(_subError);
    _service->Fetched().Remove(_subFetched);
}

std::string QuorlaneRemoteConfig::Label() const {
    return _service ? _service->RemoteConfigLabel() : std::string(DefaultLabel);
}

void QuorlaneRemoteConfig::Initialize() {
    _analytics = _locator.Resolve<IRemoteConfigAnalyticsService>();

    auto defaults = _defaults ? _defaults->GetDefaults() : std::map<std::string, ConfigValue>{};
    // Saved before the backend starts, so that values it reports while starting replace the
    // defaults and not the other way round.
    _cache.Save(RemoteConfigStatus::Defaults, defaults);

    StartService(defaults);

    for (auto& record : _locator.ResolveAll<IRemoteConfigData>()) {
        if (!record) continue;
        _records.push_back(record);
        auto filler = _locator.Resolve<IRemoteDataFiller>();
        // Without a filler no record enters the updatable list, so such records are told of the
        // fills that cover all records and of none after them.
        if (filler && !filler->IsPermanent(*record)) _updatableRecords.push_back(record);
    }
    // Fills every record even if a status change already arrived during StartService, because the
    // record list was still empty then.
    FillRecords(true);

    if (_service) {
        // The records already hold usable values here, so a fetch that throws is logged and
        // initialization still completes.
        try {
            _service->Fetch();
        } catch (const std::exception& e) {
            _logger.LogError(fmt::format("{0} Fetch failed: {1}", Label(), e.what()));
        } catch (...) {
            _logger.LogError(fmt::format("{0} Fetch failed: {1}", Label(), "unknown exception"));
        }
    }

    // Set before the event, so a listener that asks IsServiceInitialized gets true. This point is
    // reached with no backend bound as well.
    _isServiceInitialized = true;
    _serviceInitialized.Invoke();
}

void QuorlaneRemoteConfig::StartService(const std::map<std::string, ConfigValue>& defaults) {
    _service = _locator.Resolve<IRemoteConfigService>();
    if (!_service) {
        // The preferred backend is not built for this platform: the defaults are all there is.
        _logger.LogError(fmt::format("{0}No remote config service is bound; serving the defaults", DefaultLabel));
        return;
    }
    _logger.LogInfo(_service->RemoteConfigLabel() + " RemoteConfig service is " + ClassName(typeid(*_service)));
    // The handlers go in before the backend's Initialize, so events it raises inside that call are
    // not missed. The returned ids are what Unsubscribe needs later.
    _subStatus = _service->StatusChanged().Add([this](RemoteConfigStatus s) { OnStatusChanged(s); });
    _subUpdated = _service->ValuesUpdated().Add([this] { OnValuesUpdated(); });
    _subError = _service->FetchError().Add([this](const RemoteConfigError& e) { OnFetchError(e); });
    _subFetched = _service->Fetched().Add([this] { OnFetched(); });
    _service->Initialize(defaults);
    if (_analytics) _analytics->SendRemotesRequested(std::string(_service->ServiceName()));
}

void QuorlaneRemoteConfig::FillRecords(bool all) {
    auto filler = _locator.Resolve<IRemoteDataFiller>();
    // This is a copy, so the loop does not depend on the member lists while refills and update
    // handlers run.
    const auto records = all ? _records : _updatableRecords;
    for (const auto& record : records) {
        if (filler)
            filler->Refill(*record, *this);
        else
            record->Updated().Invoke();
    }
}

void QuorlaneRemoteConfig::OnStatusChanged(RemoteConfigStatus status) {
    _logger.LogInfo(fmt::format("{0} React to new Remote service status {1}", Label(), engine::EnumName(status)));
    // The cache and records are refreshed before either event, so listeners read values that match
    // the new status. While the cache is locked its old status and values stay, yet listeners
    // still receive the backend's new status.
    UpdateCache();
    LogAllKeyValues();
    if (!_isFullyInitialized) {
        // Set before the event, so an action registered from inside a listener runs at once
        // instead of waiting for an event that is raised only once.
        _isFullyInitialized = true;
        _fullyInitialized.Invoke();
    }
    _statusChanged.Invoke(status);
}

void QuorlaneRemoteConfig::OnFetched() {
    if (_analytics && _service)
        _analytics->SendRemotesResponse(std::string(_service->ServiceName()), AsTexts(_service->GetAllKeyValues()));
}

// Reports to analytics only. The cache is left as it is until a status change or a direct
// UpdateCache call.
void QuorlaneRemoteConfig::OnValuesUpdated() {
    if (_analytics && _service)
        _analytics->SendRemotesUpdate(std::string(_service->ServiceName()), AsTexts(_service->GetAllKeyValues()));
}

void QuorlaneRemoteConfig::OnFetchError(const RemoteConfigError& error) {
    _error.Invoke(error);
    if (_analytics && _service) _analytics->SendRemotesResponseError(std::string(_service->ServiceName()), error.Log);
}

// The order matters: the cache is saved first because appliers and refills read through this
// facade, and settings are applied before the records are filled. The first call refills all
// records, permanent ones included; later calls refill only the updatable ones.
IRemoteConfig& QuorlaneRemoteConfig::UpdateCache() {
    if (_service) _cache.Save(_service->Status(), _service->GetAllKeyValues());
    if (auto filler = _locator.Resolve<IRemoteDataFiller>()) filler->ApplySettings();
    FillRecords(_isFirstUpdate);
    _isFirstUpdate = false;
    return *this;
}

IRemoteConfig& QuorlaneRemoteConfig::StopFetch() {
    if (_service) _service->CancelFetch();
    return *this;
}

// Freezes status and values together: later saves are ignored until CheckForUpdates unlocks the
// cache.
IRemoteConfig& QuorlaneRemoteConfig::LockStatus() {
    _cache.SetLocked(true);
    return *this;
}

void QuorlaneRemoteConfig::CheckForUpdates() {
    if (_analytics && _service) _analytics->SendRemotesRequested(std::string(_service->ServiceName()));
    // Unlocked before the fetch, since a result that arrives during the call would otherwise be
    // dropped by the cache.
    _cache.SetLocked(false);
    if (_service) _service->Fetch();
}

void QuorlaneRemoteConfig::LogAllKeyValues() {
    // Runs only when the level is exactly Info, which also spares building the text at other
    // levels.
    if (_logger.GetLogLevel() != LogLevel::Info) return;
    const std::string header =
        fmt::format("{0} Current values for {1} status:", Label(), engine::EnumName(_cache.Status()));
    std::string text = header;
    int part = 1;
    for (const auto& [key, value] : _cache.KeyValues()) {
        text += '\n';
        // Splits the listing into several log messages. The test adds the text so far to the
        // value's length, without the key: at 900 characters a 91-character value reaches 991, so
        // the text is logged first and the entry opens part 2.
        if (text.size() + value.ToString().size() >= ChunkLength) {
            _logger.LogInfo(text + "\n...");
            ++part;
            text = fmt::format("... {0} part {1}\n", header, part);
        }
        text += key + ": " + value.ToString();
    }
    _logger.LogInfo(text);
}

void QuorlaneRemoteConfig::InvokeOnFullyInitialized(std::function<void(RemoteConfigStatus)> action) {
    if (!action) return;
    if (_isFullyInitialized) {
        action(_cache.Status());
        return;
    }
    // Add returns the id only after the handler has been built, so the handler shares a holder
    // that is filled in afterwards and uses it to remove itself.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = _fullyInitialized.Add([this, id, action = std::move(action)] {
        _fullyInitialized.Remove(*id);
        action(_cache.Status());
    });
}

void QuorlaneRemoteConfig::InvokeOnFullyInitialized(std::function<void()> action) {
    // Tested here because the wrapping lambda below is never empty: the other overload would
    // accept it, and calling the empty action later would throw.
    if (!action) return;
    InvokeOnFullyInitialized([action = std::move(action)](RemoteConfigStatus) { action(); });
}

// The pointer leads into the cache's map and is valid only until the next save replaces that map.
// Null means the key is absent.
const ConfigValue* QuorlaneRemoteConfig::Cached(const std::string& key) const {
    const auto& values = _cache.KeyValues();
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

bool QuorlaneRemoteConfig::GetBool(const std::string& key) {
    // A cached value wins over the backend's, so a locked cache keeps giving the frozen value even
    // after a fetch.
    if (const auto* value = Cached(key)) return value->BoolValue();
    _logger.LogWarning(fmt::format("{0} {1} was not in bool type using direct from service", key, ""));
    return _service ? _service->GetBool(key) : false;
}

float QuorlaneRemoteConfig::GetFloat(const std::string& key) {
    if (const auto* value = Cached(key)) return value->FloatValue();
    _logger.LogWarning(fmt::format("{0} {1} was not in float type using direct from service", key, ""));
    return _service ? _service->GetFloat(key) : 0.0f;
}

std::string QuorlaneRemoteConfig::GetString(const std::string& key) {
    if (const auto* value = Cached(key)) return value->ToString();
    return _service ? _service->GetString(key) : std::string();
}

std::int32_t QuorlaneRemoteConfig::GetInt(const std::string& key) {
    if (const auto* value = Cached(key)) return value->IntValue();
    return _service ? _service->GetInt(key) : 0;
}

std::int64_t QuorlaneRemoteConfig::GetLong(const std::string& key) {
    if (const auto* value = Cached(key)) return value->LongValue();
    return _service ? _service->GetLong(key) : 0;
}

double QuorlaneRemoteConfig::GetDouble(const std::string& key) {
    if (const auto* value = Cached(key)) return value->DoubleValue();
    return _service ? _service->GetDouble(key) : 0.0;
}

std::vector<std::uint8_t> QuorlaneRemoteConfig::GetBytes(const std::string& key) {
    if (const auto* value = Cached(key)) return value->BytesValue();
    return _service ? _service->GetBytes(key) : std::vector<std::uint8_t>{};
}

bool QuorlaneRemoteConfig::HasKey(const std::string& key) {
    if (Cached(key)) return true;
    // The backend returns its whole map by value, so a key missing from the cache costs a full
    // collection here.
    return _service && _service->GetAllKeyValues().contains(key);
}

std::string QuorlaneRemoteConfig::GetEnumText(const std::string& key) {
    return GetString(key);
}

void QuorlaneRemoteConfig::LogInvalidCast(std::string_view typeName, const std::string& key) {
    _logger.LogError(fmt::format(
        "{0} Couldn't find Value for type {1} with key {2}. Please use supported types listed in QuorlaneSdk "
        "documentation.",
        Label(), typeName, key));
}

}  // namespace sdk
