/*
 * Serves configuration values from a JSON source held in a local file or behind an address. A read
 * lands in _fetched, ActivateAsync moves it to _active, and lookups then prefer _active over
 * _defaults. FetchAsync and ActivateAsync do their work on the calling thread and post only the
 * completion, while the watcher thread reads the source and leaves the comparison to the
 * dispatcher. None of the value maps has a lock, so they must be used from the dispatcher's thread
 * alone. Posted actions hold a weak reference to _alive and do nothing once the client is gone.
 */
#include "sdk/remoteconfig/LocalRemoteConfigClient.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/locator/engine_type_names.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/remoteconfig/FirebaseRemoteConfigService.h"
#include "sdk/remoteconfig/HttpGet.h"

#include "engine/rx/MainThreadDispatcher.h"
#include "engine/serial/Json.h"
#include "engine/text/number_styles.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace sdk {

// "TRUE" and "1" are true; any other text, such as "yes", "2" or an empty one, is false.
bool RemoteValue::BooleanValue() const {
    std::string t = StringValue;
    // The unsigned char parameter matters, as tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true" || t == "1";
}

// Text that is not a number reads as 0, so a caller cannot tell it from a real 0; LongValue does
// the same.
double RemoteValue::DoubleValue() const {
    double v = 0;
    return engine::TryParseDoubleAnyStyle(StringValue, v) ? v : 0.0;
}

std::int64_t RemoteValue::LongValue() const {
    std::int64_t v = 0;
    return engine::TryParseInt64AnyStyle(StringValue, v) ? v : 0;
}

namespace {

constexpr std::size_t kMaxSourceBytes = 1 << 20;

using SysClock = std::chrono::system_clock;

std::int64_t ToMillis(SysClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// A JSON object's members as texts: strings as they are, anything else as compact JSON.
bool ValuesOf(const nlohmann::json& object, std::map<std::string, std::string>& out, std::string& reason) {
    if (!object.is_object()) {
        reason = "the source is not a JSON object";
        return false;
    }
    // Cleared only after the object test, so a rejected source leaves the caller's map as it was.
    out.clear();
    for (const auto& [key, value] : object.items())
        out[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return true;
}

}  // namespace

LocalRemoteConfigClient::LocalRemoteConfigClient(std::filesystem::path dataFolder,
                                                 std::shared_ptr<engine::rx::MainThreadDispatcher> dispatcher,
                                                 Clock clock, std::string url, HttpGet httpGet)
    : _folder(std::move(dataFolder)),
      _dispatcher(dispatcher),
      _clock(std::move(clock)),
      _url(std::move(url)),
      _httpGet(std::move(httpGet)) {
    // Restores the values activated in an earlier run, so lookups can serve them before the first
    // fetch.
    LoadState();
}

std::shared_ptr<LocalRemoteConfigClient> LocalRemoteConfigClient::ForDataFolder(
    std::filesystem::path dataFolder, std::shared_ptr<engine::rx::MainThreadDispatcher> dispatcher) {
    return std::make_shared<LocalRemoteConfigClient>(
        std::move(dataFolder), std::move(dispatcher), [] { return std::chrono::system_clock::now(); },
        LocalRemoteConfigSettings::Instance().Url,
        [](const std::string& url, std::string& reason) { return HttpGetText(url, reason); });
}

// The watcher uses this object's members and must be joined before they go; destroying a joinable
// std::thread would also end the process.
LocalRemoteConfigClient::~LocalRemoteConfigClient() {
    StopWatching();
}

void LocalRemoteConfigClient::Configure(IServiceLocator& locator, std::filesystem::path dataFolder) {
    // Copies of the bound function share this holder, so every resolve gets the same client,
    // created at the first one.
    auto made = std::make_shared<std::shared_ptr<LocalRemoteConfigClient>>();
    locator.Bind<IFirebaseRemoteConfig>().FromMethod([made, dataFolder]() -> std::shared_ptr<IFirebaseRemoteConfig> {
        if (!*made) {
            *made = ForDataFolder(dataFolder, Quorlane::ServiceLocator().Resolve<engine::rx::MainThreadDispatcher>());
            if (FirebaseRemoteConfigSettings::Instance().IsRuntimeUpdateSupported)
                (*made)->StartWatching(std::chrono::seconds(1));
        }
        return *made;
    });
}

void LocalRemoteConfigClient::CheckForChanges() {
    std::map<std::string, std::string> values;
    std::string reason;
    if (ReadSource(values, reason)) OnSourceRead(std::move(values));
}

// Compares with the set waiting for activation, or with the active one if none waits, so a change
// is reported once and not on every read. With {a:1, b:2} last seen and {a:1, c:3} read, the
// changed keys are c (new) and b (removed).
void LocalRemoteConfigClient::OnSourceRead(std::map<std::string, std::string> values) {
    const auto& last = _fetched ? *_fetched : _active;
    std::vector<std::string> changed;
    for (const auto& [k, v] : values)
        if (auto it = last.find(k); it == last.end() || it->second != v) changed.push_back(k);
    for (const auto& [k, v] : last)
        if (!values.contains(k)) changed.push_back(k);
    // Leaving here keeps FetchTime as it was, so an unchanged source does not prolong the cache
    // window in FetchAsync.
    if (changed.empty()) return;
    _fetched = std::move(values);
    _info.FetchTime = _clock();
    _info.LastFetchStatus = LastFetchStatus::Success;
    _info.LastFetchFailureReason.clear();
    SaveState();
    std::weak_ptr<bool> alive = _alive;
    Post([this, alive, changed = std::move(changed)] {
        if (!alive.expired()) _updated.Invoke(changed, std::nullopt);
    });
}

// A second call while a watcher exists is ignored, its period included. After StopWatching the
// thread is no longer joinable and watching can start again.
void LocalRemoteConfigClient::StartWatching(std::chrono::milliseconds period) {
    if (_watcher.joinable()) return;
    _stopWatching = false;
    std::weak_ptr<bool> alive = _alive;
    _watcher = std::thread([this, alive, period] {
        std::unique_lock lock(_watchMutex);
        // A timeout returns false and leads to a read, a stop returns true and ends the loop; the
        // first read thus comes one period after the start.
        while (!_watchWake.wait_for(lock, period, [this] { return _stopWatching; })) {
            // The read may take seconds, so the mutex is released and StopWatching can set its
            // flag meanwhile. Its join still waits for that read to finish.
            lock.unlock();
            std::map<std::string, std::string> values;
            std::string reason;
            const bool read = ReadSource(values, reason);
            lock.lock();
            if (_stopWatching) break;
            // The values are handed over instead of compared here, because _fetched, _active and
            // _info belong to the dispatcher's thread. A failed read is skipped and tried again
            // after the next period.
            if (read)
                Post([this, alive, values = std::move(values)]() mutable {
                    if (!alive.expired()) OnSourceRead(std::move(values));
                });
        }
    });
}

void LocalRemoteConfigClient::StopWatching() {
    {
        // Setting the flag under the mutex keeps the watcher from missing the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard lock(_watchMutex);
        _stopWatching = true;
    }
    _watchWake.notify_all();
    if (_watcher.joinable()) _watcher.join();
}

// When the dispatcher is already destroyed the action is dropped, so a caller's completion never
// runs.
void LocalRemoteConfigClient::Post(std::function<void()> action) {
    if (auto d = _dispatcher.lock()) d->Post(std::move(action));
}

std::vector<std::string> LocalRemoteConfigClient::Keys() const {
    // The set merges both maps, giving each key once and in sorted order.
    std::set<std::string> keys;
    for (const auto& [k, v] : _defaults) keys.insert(k);
    for (const auto& [k, v] : _active) keys.insert(k);
    return {keys.begin(), keys.end()};
}

std::vector<std::string> LocalRemoteConfigClient::KeysByPrefix(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto& k : Keys())
        if (std::string_view(k).substr(0, prefix.size()) == prefix) out.push_back(k);
    return out;
}

std::map<std::string, RemoteValue> LocalRemoteConfigClient::AllValues() const {
    std::map<std::string, RemoteValue> out;
    for (const auto& [k, v] : _defaults) out[k] = {v, ValueSource::Default};
    // Must come after the defaults, so that an active value replaces the default of the same key.
    for (const auto& [k, v] : _active) out[k] = {v, ValueSource::Remote};
    return out;
}

RemoteValue LocalRemoteConfigClient::GetValue(std::string_view key) const {
    const std::string k(key);
    if (auto it = _active.find(k); it != _active.end()) return {it->second, ValueSource::Remote};
    if (auto it = _defaults.find(k); it != _defaults.end()) return {it->second, ValueSource::Default};
    // An unknown key gives an empty text with source Static, which reads as false or 0.
    return {};
}

// A set address takes the place of the file altogether: if it fails, the file is not tried. The
// watcher thread calls this without a lock, so it must touch only members fixed at construction
// (_url, _httpGet, _folder) and report through its arguments.
bool LocalRemoteConfigClient::ReadSource(std::map<std::string, std::string>& values, std::string& reason) const {
    if (!_url.empty()) {
        if (!_httpGet) {
            reason = "no HTTP client for " + _url;
            return false;
        }
        auto body = _httpGet(_url, reason);
        if (!body) return false;
        if (body->size() > kMaxSourceBytes) {
            reason = "the answer is larger than 1 MiB";
            return false;
        }
        nlohmann::json json;
        std::string error;
        if (!engine::ParseJson(*body, json, error)) {
            reason = "the answer is not JSON: " + error;
            return false;
        }
        return ValuesOf(json, values, reason);
    }
    if (_folder.empty()) {
        reason = "no remote source: no data folder and no address";
        return false;
    }
    const auto file = _folder / SourceFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        reason = "no remote source: neither " + file.string() + " nor an address";
        return false;
    }
    // On an error file_size returns the largest uintmax_t, so a file that vanished after the test
    // above is refused here as well.
    if (std::filesystem::file_size(file, ec) > kMaxSourceBytes) {
        reason = file.string() + " is larger than 1 MiB";
        return false;
    }
    nlohmann::json json;
    std::string error;
    if (!engine::LoadJsonFile(file, json, error)) {
        reason = error;
        return false;
    }
    return ValuesOf(json, values, reason);
}

void LocalRemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskResult)> done) {
    const auto now = _clock();
    // With an expiration of 43200 seconds, a success 18000 seconds ago is still fresh and the
    // source is not read. A failed last fetch is never fresh, so the next call tries again at
    // once.
    const bool fresh = _info.FetchTime != SysClock::time_point{} && _info.LastFetchStatus == LastFetchStatus::Success &&
                       now - _info.FetchTime < cacheExpiration;
    if (!fresh) {
        std::map<std::string, std::string> values;
        std::string reason;
        if (ReadSource(values, reason)) {
            _fetched = std::move(values);
            _info.FetchTime = now;
            _info.LastFetchStatus = LastFetchStatus::Success;
            _info.LastFetchFailureReason.clear();
        } else {
            // FetchTime and any earlier _fetched stay untouched, so a failure loses no values. It
            // shows only in Info(), as the completion below gets a plain TaskResult either way.
            _info.LastFetchStatus = LastFetchStatus::Failure;
            _info.LastFetchFailureReason = reason;
        }
        SaveState();
    }
    std::weak_ptr<bool> alive = _alive;
    Post([alive, done = std::move(done)] {
        if (!alive.expired() && done) done(TaskResult{});
    });
}

void LocalRemoteConfigClient::ActivateAsync(std::function<void(TaskResult, bool)> done) {
    // Tells that a fetched set was waiting, even one equal to the active values; a second call
    // without a new fetch answers false.
    const bool changed = _fetched.has_value();
    if (_fetched) {
        // The whole set is replaced, so a key missing from the new one falls back to its default.
        _active = std::move(*_fetched);
        // A moved-from optional still counts as filled; without the reset the next call would
        // activate the leftover map.
        _fetched.reset();
        SaveState();
    }
    std::weak_ptr<bool> alive = _alive;
    Post([alive, changed, done = std::move(done)] {
        if (!alive.expired() && done) done(TaskResult{}, changed);
    });
}

void LocalRemoteConfigClient::LoadState() {
    if (_folder.empty()) return;
    const auto file = _folder / StateFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    nlohmann::json json;
    std::string error;
    bool ok = engine::LoadJsonFile(file, json, error) && json.is_object();
    // Everything is collected in locals and assigned at the end, so a file that turns out damaged
    // halfway changes no member.
    std::map<std::string, std::string> active;
    ConfigInfo info;
    if (ok) {
        const auto values = json.find("ActiveValues");
        const auto time = json.find("FetchTimeUtcMs");
        const auto status = json.find("LastFetchStatus");
        const auto reason = json.find("LastFetchFailureReason");
        // Each presence test stands before the use of its iterator, and the range 0 to 2 keeps the
        // later cast within LastFetchStatus.
        ok = values != json.end() && values->is_object() && time != json.end() && time->is_number_integer() &&
             status != json.end() && status->is_number_integer() && status->get<int>() >= 0 &&
             status->get<int>() <= 2 && reason != json.end() && reason->is_string();
        if (ok) {
            for (const auto& [k, v] : values->items()) {
                // A single value that is not a string rejects the whole file, as SaveState writes
                // strings only.
                if (!v.is_string())
                    ok = false;
                else
                    active[k] = v.get<std::string>();
            }
            info.FetchTime = SysClock::time_point(std::chrono::milliseconds(time->get<std::int64_t>()));
            info.LastFetchStatus = static_cast<LastFetchStatus>(status->get<int>());
            info.LastFetchFailureReason = reason->get<std::string>();
        }
    }
    if (!ok) {
        Quorlane::Logger().LogWarning("[RemoteConfig] " + file.string() +
                                      " is damaged; the remote values start as never fetched");
        return;
    }
    _active = std::move(active);
    _info = info;
}

void LocalRemoteConfigClient::SaveState() const {
    if (_folder.empty()) return;
    // Starts as an explicit object because an untouched json is null, and LoadState would take a
    // null "ActiveValues" for damage when no value is active.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [k, v] : _active) values[k] = v;
    const nlohmann::json state = {{"ActiveValues", values},
                                  {"FetchTimeUtcMs", ToMillis(_info.FetchTime)},
                                  {"LastFetchStatus", static_cast<int>(_info.LastFetchStatus)},
                                  {"LastFetchFailureReason", _info.LastFetchFailureReason}};
    std::string error;
    // A failed write is only logged; the values in memory stay in use for this run.
    if (!engine::SaveJsonFile(_folder / StateFileName, state, error))
        Quorlane::Logger().LogWarning("[RemoteConfig] remote values not kept: " + error);
}

}  // namespace sdk
