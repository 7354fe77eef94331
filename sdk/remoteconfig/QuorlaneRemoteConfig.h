#pragma once
// The SDK's remote configuration as everything else reads it: a cache of the values with their
// status, the backend's start and fetch, the records' refill and the first-usable report. No call
// throws to the game; reads that cannot be served log and give the type's default.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"
#include "sdk/core/utils/IRemoteConfigData.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"
#include "sdk/remoteconfig/RemoteConfigTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sdk {

class ILogger;
class IServiceLocator;
class IRemoteConfigAnalyticsService;
class IRemoteConfig;

class RemotesCache {
public:
    RemoteConfigStatus Status() const { return _status; }
    bool IsLocked() const { return _isLocked; }
    void SetLocked(bool locked) { _isLocked = locked; }
    const std::map<std::string, ConfigValue>& KeyValues() const { return _keyValues; }
    // Both at once; ignored while locked.
    void Save(RemoteConfigStatus status, std::map<std::string, ConfigValue> keyValues) {
        if (_isLocked) return;
        _status = status;
        _keyValues = std::move(keyValues);
    }

private:
    RemoteConfigStatus _status = RemoteConfigStatus::NotInitialized;
    bool _isLocked = false;
    std::map<std::string, ConfigValue> _keyValues;
};

// What the records' side supplies: whether a record is permanent, its refill through the facade's
// getters (raising its Updated) and the settings appliers run before each refill. Without one
// bound, records are treated as permanent and only told that they were updated.
class IRemoteDataFiller {
public:
    virtual ~IRemoteDataFiller() = default;
    virtual bool IsPermanent(const IRemoteConfigData& record) const = 0;
    virtual void Refill(IRemoteConfigData& record, IRemoteConfig& values) = 0;
    virtual void ApplySettings() = 0;
};

namespace detail {
// T's unqualified name, for log lines.
template <typename T>
constexpr std::string_view SimpleTypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    const auto begin = p.find("T = ") + 4;
    const auto end = p.find_first_of(";]", begin);
    std::string_view full = p.substr(begin, end - begin);
    if (const auto colon = full.rfind("::"); colon != std::string_view::npos) full = full.substr(colon + 2);
    return full;
}
// The names the SDK's documentation uses for the supported types.
template <typename T>
constexpr std::string_view ValueTypeName() {
    if constexpr (std::is_same_v<T, std::string>)
        return "String";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, float>)
        return "Single";
    else if constexpr (std::is_same_v<T, double>)
        return "Double";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
        return "Byte[]";
    else
        return SimpleTypeName<T>();
}
template <typename T>
inline constexpr bool AlwaysFalse = false;
}  // namespace detail

class IRemoteConfig : public IValuesGetter, public IRemoteConfigStatus, public IValuesCollector {
public:
    virtual Event<>& ServiceInitialized() = 0;
    virtual Event<>& FullyInitialized() = 0;
    virtual Event<const RemoteConfigError&>& Error() = 0;
    virtual bool IsServiceInitialized() const = 0;
    virtual bool IsFullyInitialized() const = 0;
    virtual const RemotesCache& Cache() const = 0;
    virtual void Initialize() = 0;
    virtual IRemoteConfig& StopFetch() = 0;
    virtual IRemoteConfig& LockStatus() = 0;
    virtual IRemoteConfig& UpdateCache() = 0;
    virtual void CheckForUpdates() = 0;
    virtual void LogAllKeyValues() = 0;
    virtual void InvokeOnFullyInitialized(std::function<void(RemoteConfigStatus)> action) = 0;
    virtual void InvokeOnFullyInitialized(std::function<void()> action) = 0;

    // The backend's log prefix.
    virtual std::string Label() const = 0;
    // True when the cache or the backend holds the key.
    virtual bool HasKey(const std::string& key) = 0;
    // The key's text from the cache, else from the backend ("" when neither has it).
    virtual std::string GetEnumText(const std::string& key) = 0;
    virtual void LogInvalidCast(std::string_view typeName, const std::string& key) = 0;

    // The member the key's text names; none, logged as an invalid cast, when it names nothing.
    template <engine::NamedEnum E>
    std::optional<E> GetEnum(const std::string& key) {
        auto value = ConfigValue(GetEnumText(key)).GetEnum<E>();
        if (!value) LogInvalidCast(detail::SimpleTypeName<E>(), key);
        return value;
    }

    // A typed read; a key nobody holds logs an invalid cast and gives T's default.
    template <typename T>
    T GetValue(const std::string& key) {
        if constexpr (std::is_enum_v<T>) {
            return GetEnum<T>(key).value_or(T{});
        } else {
            if (!HasKey(key)) {
                LogInvalidCast(detail::ValueTypeName<T>(), key);
                return T{};
            }
            if constexpr (std::is_same_v<T, std::string>)
                return GetString(key);
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return GetInt(key);
            else if constexpr (std::is_same_v<T, bool>)
                return GetBool(key);
            else if constexpr (std::is_same_v<T, float>)
                return GetFloat(key);
            else if constexpr (std::is_same_v<T, double>)
                return GetDouble(key);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return GetLong(key);
            else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
                return GetBytes(key);
            else
                static_assert(detail::AlwaysFalse<T>,
                              "GetValue supports enumerations, text, int32, bool, float, double, int64 and bytes");
        }
    }
};

class QuorlaneRemoteConfig final : public IRemoteConfig {
public:
    // The SDK facade's locator and logger and the designers' defaults asset.
    QuorlaneRemoteConfig();
    QuorlaneRemoteConfig(IServiceLocator& locator, ILogger& logger, std::shared_ptr<IRemoteConfigDefaults> defaults);
    ~QuorlaneRemoteConfig() override;

    Event<>& ServiceInitialized() override { return _serviceInitialized; }
    Event<>& FullyInitialized() override { return _fullyInitialized; }
    Event<const RemoteConfigError&>& Error() override { return _error; }
    Event<RemoteConfigStatus>& StatusChanged() override { return _statusChanged; }
    RemoteConfigStatus Status() const override { return _cache.Status(); }
    bool IsServiceInitialized() const override { return _isServiceInitialized; }
    bool IsFullyInitialized() const override { return _isFullyInitialized; }
    const RemotesCache& Cache() const override { return _cache; }

    void Initialize() override;
    IRemoteConfig& StopFetch() override;
    IRemoteConfig& LockStatus() override;
    IRemoteConfig& UpdateCache() override;
    void CheckForUpdates() override;
    void LogAllKeyValues() override;
    void InvokeOnFullyInitialized(std::function<void(RemoteConfigStatus)> action) override;
    void InvokeOnFullyInitialized(std::function<void()> action) override;

    std::map<std::string, ConfigValue> GetAllKeyValues() override { return _cache.KeyValues(); }
    bool GetBool(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    std::int32_t GetInt(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::vector<std::uint8_t> GetBytes(const std::string& key) override;

    std::string Label() const override;
    bool HasKey(const std::string& key) override;
    std::string GetEnumText(const std::string& key) override;
    void LogInvalidCast(std::string_view typeName, const std::string& key) override;

private:
    const ConfigValue* Cached(const std::string& key) const;
    void StartService(const std::map<std::string, ConfigValue>& defaults);
    void FillRecords(bool all);
    void OnStatusChanged(RemoteConfigStatus status);
    void OnValuesUpdated();
    void OnFetchError(const RemoteConfigError& error);
    void OnFetched();
    void Unsubscribe();

    std::vector<std::shared_ptr<IRemoteConfigData>> _records;
    std::vector<std::shared_ptr<IRemoteConfigData>> _updatableRecords;
    IServiceLocator& _locator;
    ILogger& _logger;
    std::shared_ptr<IRemoteConfigDefaults> _defaults;
    std::shared_ptr<IRemoteConfigService> _service;
    std::shared_ptr<IRemoteConfigAnalyticsService> _analytics;
    bool _isFirstUpdate = true;
    Event<const RemoteConfigError&> _error;
    Event<RemoteConfigStatus> _statusChanged;
    Event<> _serviceInitialized, _fullyInitialized;
    bool _isServiceInitialized = false;
    bool _isFullyInitialized = false;
    RemotesCache _cache;
    std::uint64_t _subStatus = 0, _subUpdated = 0, _subError = 0, _subFetched = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRemoteDataFiller);
QUORLANE_TYPE(sdk::IRemoteConfig);
QUORLANE_TYPE(sdk::QuorlaneRemoteConfig, sdk::IRemoteConfig);
