#pragma once
// Our stand-in for the cloud remote-config service. Its source is "remote-config.json" in the
// data folder (a JSON object; a string value is taken as it is, any other value as its compact
// JSON text), or an http(s) address in its settings. It keeps the active values, the fetch time
// (UTC), the last status and the failure reason in "remote-config-state.json" beside it, written
// atomically; a damaged state file counts as never fetched. Completions go through the SDK's
// main-thread dispatcher. With runtime updates on, a watcher thread reads the source every second
// and a change is fetched and reported (OnConfigUpdated) on the main thread. Without a data
// folder (games built inside tests) it has no file source and keeps nothing.

#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/remoteconfig/IFirebaseRemoteConfig.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace engine::rx {
class MainThreadDispatcher;
}

namespace sdk {

class IServiceLocator;

// The stand-in's settings: an http(s) address to fetch instead of the data folder's file.
class LocalRemoteConfigSettings final : public SettingsScriptable<LocalRemoteConfigSettings> {
public:
    static constexpr std::string_view AssetName = "LocalRemoteConfigSettings";
    static constexpr std::string_view SettingsFolderName = "Firebase.RemoteConfig";

    std::string Url;

    void Read(SettingsReader& reader) { reader.Field("Url", Url); }
};

class LocalRemoteConfigClient final : public IFirebaseRemoteConfig {
public:
    static constexpr const char* SourceFileName = "remote-config.json";
    static constexpr const char* StateFileName = "remote-config-state.json";
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Fetches an address: the body of a 200 answer, or nothing with the reason.
    using HttpGet = std::function<std::optional<std::string>(const std::string& url, std::string& reason)>;

    LocalRemoteConfigClient(std::filesystem::path dataFolder,
                            std::shared_ptr<engine::rx::MainThreadDispatcher> dispatcher, Clock clock,
                            std::string url = {}, HttpGet httpGet = {});
    // The client of a run: its data folder, the settings' address, the system clock, HTTP by libcurl.
    static std::shared_ptr<LocalRemoteConfigClient> ForDataFolder(
        std::filesystem::path dataFolder, std::shared_ptr<engine::rx::MainThreadDispatcher> dispatcher);
    // Binds the client of that data folder, made on first use with the SDK's dispatcher; it
    // watches its source when FirebaseRemoteConfigSettings turns runtime updates on.
    static void Configure(IServiceLocator& locator, std::filesystem::path dataFolder);
    ~LocalRemoteConfigClient() override;

    // Reads the source now; values that differ from the last fetched ones are fetched and their
    // keys reported through the dispatcher. An unreadable source changes nothing.
    void CheckForChanges();
    // Reads the source on a thread of its own every period (the address too); stops with the client.
    void StartWatching(std::chrono::milliseconds period);
    void StopWatching();

    ConfigInfo Info() const override { return _info; }
    std::vector<std::string> Keys() const override;
    std::vector<std::string> KeysByPrefix(std::string_view prefix) const override;
    std::map<std::string, RemoteValue> AllValues() const override;
    RemoteValue GetValue(std::string_view key) const override;
    void SetDefaultsAsync(std::map<std::string, std::string> defaults) override { _defaults = std::move(defaults); }
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskResult)> done) override;
    void ActivateAsync(std::function<void(TaskResult, bool)> done) override;
    Event<const std::vector<std::string>&, const std::optional<std::string>&>& OnConfigUpdated() override {
        return _updated;
    }

private:
    bool ReadSource(std::map<std::string, std::string>& values, std::string& reason) const;
    void LoadState();
    void SaveState() const;
    void Post(std::function<void()> action);
    void OnSourceRead(std::map<std::string, std::string> values);

    std::filesystem::path _folder;
    std::weak_ptr<engine::rx::MainThreadDispatcher> _dispatcher;
    Clock _clock;
    std::string _url;
    HttpGet _httpGet;
    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
    std::optional<std::map<std::string, std::string>> _fetched;  // waiting for activation
    ConfigInfo _info;
    Event<const std::vector<std::string>&, const std::optional<std::string>&> _updated;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::thread _watcher;
    std::mutex _watchMutex;
    std::condition_variable _watchWake;
    bool _stopWatching = false;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::LocalRemoteConfigSettings);
