/*
 * Defines the contracts between the remote configuration facade and a backend. Reading, collecting
 * and status are separate roles that both sides implement, while fetching belongs to the backend
 * alone. A fetch returns nothing, so its outcome travels through events and the status.
 */
#pragma once
// What the remote configuration's facade and its backend share: the status, errors, and the
// reading, collecting and fetching roles.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"
#include "sdk/remoteconfig/ConfigValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The facade's cache starts at NotInitialized and moves to Defaults when the built-in values are
// saved; after that it takes whatever status the backend reports.
enum class RemoteConfigStatus { NotInitialized = 0, Defaults = 1, Remotes = 2, Cached = 3 };
enum class ErrorType { FetchFailed = 0, FetchPending = 1, ActivationFailed = 2, Cancelled = 3, Timeout = 4, Other = 5 };

struct RemoteConfigError {
    // The type is written with its namespace because the member has the same name and hides it
    // inside the struct.
    sdk::ErrorType ErrorType = sdk::ErrorType::Other;
    std::string Log;
};

class IRemoteConfigStatus {
public:
    virtual ~IRemoteConfigStatus() = default;
    virtual Event<RemoteConfigStatus>& StatusChanged() = 0;
    virtual RemoteConfigStatus Status() const = 0;
};

class IValuesGetter {
public:
    virtual ~IValuesGetter() = default;
    virtual bool GetBool(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;
    virtual std::int32_t GetInt(const std::string& key) = 0;
    virtual std::int64_t GetLong(const std::string& key) = 0;
    virtual float GetFloat(const std::string& key) = 0;
    virtual double GetDouble(const std::string& key) = 0;
    virtual std::vector<std::uint8_t> GetBytes(const std::string& key) = 0;
};

class IValuesCollector {
public:
    virtual ~IValuesCollector() = default;
    // Returns a map by value, so callers may keep or move it without touching the source's own
    // data.
    virtual std::map<std::string, ConfigValue> GetAllKeyValues() = 0;
};

class IFetchable {
public:
    virtual ~IFetchable() = default;
    virtual Event<>& Fetched() = 0;
    virtual Event<>& ValuesUpdated() = 0;
    virtual Event<const RemoteConfigError&>& FetchError() = 0;
    virtual void Fetch() = 0;
    virtual void CancelFetch() = 0;
};

// The facade subscribes to the events first, then calls Initialize with the defaults, and calls
// Fetch last.
class IRemoteConfigService : public IRemoteConfigStatus,
                             public IValuesGetter,
                             public IValuesCollector,
                             public IFetchable {
public:
    virtual std::string_view ServiceName() const = 0;
    virtual std::string RemoteConfigLabel() const = 0;
    virtual void Initialize(const std::map<std::string, ConfigValue>& defaults) = 0;
};

class IRemoteConfigUpdateListener {
public:
    virtual ~IRemoteConfigUpdateListener() = default;
    virtual Event<>& Updated() = 0;
    virtual void StartTracking() = 0;
    virtual void StopTracking() = 0;
};

}  // namespace sdk

// Supplies the text for a status in log lines, so a new status needs an entry here too. It stands
// outside namespace sdk because a specialization must be declared in a namespace that encloses the
// engine template.
template <>
struct engine::EnumNames<sdk::RemoteConfigStatus> {
    static constexpr engine::EnumEntry<sdk::RemoteConfigStatus> Entries[] = {
        {sdk::RemoteConfigStatus::NotInitialized, "NotInitialized"},
        {sdk::RemoteConfigStatus::Defaults, "Defaults"},
        {sdk::RemoteConfigStatus::Remotes, "Remotes"},
        {sdk::RemoteConfigStatus::Cached, "Cached"}};
};

QUORLANE_TYPE(sdk::IRemoteConfigService);
QUORLANE_TYPE(sdk::IRemoteConfigUpdateListener);
