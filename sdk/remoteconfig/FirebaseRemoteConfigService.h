#pragma once
// The remote configuration's backend over the remote-config client: defaults, fetch and
// activation, the status after each fetch, typed reads of known keys and pushed updates.

#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/remoteconfig/IFirebaseRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigTypes.h"

#include <chrono>
#include <functional>
#include <memory>
#include <set>

namespace sdk {

class FirebaseRemoteConfigSettings final : public SettingsScriptable<FirebaseRemoteConfigSettings> {
public:
    static constexpr std::string_view AssetName = "FirebaseRemoteConfigSettings";
    static constexpr std::string_view SettingsFolderName = "Firebase.RemoteConfig";

    int ExpirationTimeInSeconds = 43200;
    bool IsRuntimeUpdateSupported = false;

    void Read(SettingsReader& reader) {
        reader.Field("ExpirationTimeInSeconds", ExpirationTimeInSeconds);
        reader.Field("IsRuntimeUpdateSupported", IsRuntimeUpdateSupported);
    }
};

// What every backend shares: the status with its log line, the events and the update listener.
class AbstractRemoteConfigService : public IRemoteConfigService {
public:
    ~AbstractRemoteConfigService() override;

    std::string RemoteConfigLabel() const override { return "[RemoteConfig] "; }
    void Initialize(const std::map<std::string, ConfigValue>& defaults) override;

    Event<RemoteConfigStatus>& StatusChanged() override { return _statusChanged; }
    RemoteConfigStatus Status() const override { return _status; }
    Event<>& Fetched() override { return _fetched; }
    Event<>& ValuesUpdated() override { return _valuesUpdated; }
    Event<const RemoteConfigError&>& FetchError() override { return _fetchError; }

protected:
    void SetStatus(RemoteConfigStatus status);
    void NotifyFetchCompleted();
    void NotifyFetchFailed(ErrorType type, const std::string& text);
    virtual RemoteConfigStatus GetActualStatus() = 0;
    virtual void CacheKeys() = 0;
    virtual void UpdateValues() {}

private:
    void OnUpdated();

    RemoteConfigStatus _status = RemoteConfigStatus::NotInitialized;
    Event<RemoteConfigStatus> _statusChanged;
    Event<> _fetched, _valuesUpdated;
    Event<const RemoteConfigError&> _fetchError;
    std::shared_ptr<IRemoteConfigUpdateListener> _listener;
    std::uint64_t _listenerSubscription = 0;
};

class FirebaseRemoteConfigService final : public AbstractRemoteConfigService {
public:
    static constexpr int RemotesFetchThresholdSeconds = 3;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Takes the client bound in the SDK's locator and the system clock.
    FirebaseRemoteConfigService();
    FirebaseRemoteConfigService(std::shared_ptr<IFirebaseRemoteConfig> client, Clock clock);

    std::string_view ServiceName() const override { return "FBS"; }
    std::string RemoteConfigLabel() const override { return "[RemoteConfig] [Firebase] "; }
    void Initialize(const std::map<std::string, ConfigValue>& defaults) override;
    void Fetch() override;
    void CancelFetch() override;
    std::map<std::string, ConfigValue> GetAllKeyValues() override;

    bool GetBool(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    // The low 32 bits of the 64-bit value.
    std::int32_t GetInt(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::vector<std::uint8_t> GetBytes(const std::string& key) override;
    // The member named by the key's text; none for a text that names no member.
    template <engine::NamedEnum E>
    std::optional<E> GetEnum(const std::string& key) {
        E value{};
        if (engine::TryParseDefinedEnum(GetString(key), value)) return value;
        return std::nullopt;
    }

    const std::set<std::string>& KnownKeys() const { return _keys; }

protected:
    RemoteConfigStatus GetActualStatus() override;
    void CacheKeys() override;
    void UpdateValues() override { Activate(); }

private:
    bool Known(const std::string& key);
    void OnFetchCompleted(const TaskResult& result);
    void Activate();
    std::chrono::seconds Expiration() const;

    std::shared_ptr<IFirebaseRemoteConfig> _client;
    Clock _clock;
    std::set<std::string> _keys;
    bool _fetchCancelled = false;
    std::shared_ptr<int> _fetchToken;  // a new one per fetch; a cancelled fetch's answer is dropped
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class FirebaseRemoteConfigUpdateListener final : public IRemoteConfigUpdateListener {
public:
    explicit FirebaseRemoteConfigUpdateListener(std::shared_ptr<IFirebaseRemoteConfig> client);
    ~FirebaseRemoteConfigUpdateListener() override { StopTracking(); }
    Event<>& Updated() override { return _updated; }
    void StartTracking() override;
    void StopTracking() override;
    bool IsTracking() const { return _tracking; }

private:
    std::shared_ptr<IFirebaseRemoteConfig> _client;
    Event<> _updated;
    bool _tracking = false;
    std::uint64_t _subscription = 0;
};

// The load-time hook: the Firebase backend and its update listener, when the module prefers it,
// and the A/B installer, whose maker the A/B library (above this one) hands in.
struct FirebaseRemoteConfigConfigurator {
    using InstallerFactory = std::function<std::shared_ptr<class IServiceInstaller>()>;
    static void Configure(class IServiceLocator& locator);
    static void SetAbTestInstallerFactory(InstallerFactory factory);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::FirebaseRemoteConfigSettings);
QUORLANE_TYPE(sdk::FirebaseRemoteConfigService, sdk::IRemoteConfigService);
QUORLANE_TYPE(sdk::FirebaseRemoteConfigUpdateListener, sdk::IRemoteConfigUpdateListener);
