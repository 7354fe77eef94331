#pragma once
// The remote-config client the backend drives: defaults, fetch with a cache expiration,
// activation, the fetch info, keys and values, and pushed updates. On the desktop it is our own
// LocalRemoteConfigClient.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class ValueSource { Static = 0, Default = 1, Remote = 2 };

struct ConfigInfo {
    std::chrono::system_clock::time_point FetchTime{};  // the epoch when never fetched
    sdk::LastFetchStatus LastFetchStatus = sdk::LastFetchStatus::Success;
    std::string LastFetchFailureReason;
};

struct RemoteValue {
    std::string StringValue;
    ValueSource Source = ValueSource::Static;
    bool BooleanValue() const;
    double DoubleValue() const;
    std::int64_t LongValue() const;
    std::vector<std::uint8_t> ByteArrayValue() const { return {StringValue.begin(), StringValue.end()}; }
};

// How an asynchronous call ended.
struct TaskResult {
    bool Completed = true;
    bool Faulted = false;
    std::string Exception;
};

class IFirebaseRemoteConfig {
public:
    virtual ~IFirebaseRemoteConfig() = default;
    virtual ConfigInfo Info() const = 0;
    virtual std::vector<std::string> Keys() const = 0;
    virtual std::vector<std::string> KeysByPrefix(std::string_view prefix) const = 0;
    // The active values over the defaults.
    virtual std::map<std::string, RemoteValue> AllValues() const = 0;
    virtual RemoteValue GetValue(std::string_view key) const = 0;
    virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults) = 0;
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskResult)> done) = 0;
    // Answers whether fetched values were newly made active.
    virtual void ActivateAsync(std::function<void(TaskResult, bool)> done) = 0;
    // Keys that changed, or an error text.
    virtual Event<const std::vector<std::string>&, const std::optional<std::string>&>& OnConfigUpdated() = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IFirebaseRemoteConfig);
