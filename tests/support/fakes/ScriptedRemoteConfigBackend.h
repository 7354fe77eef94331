/*
 * Plays the remote-config service from plain fields that a test sets and reads. Requests such as
 * Initialize, Fetch and CancelFetch are only counted, and Fetch can be told to throw. Answers come
 * through Report or by invoking the public events directly, and the getters read whatever values
 * holds at that moment.
 */
#pragma once
// A remote-config backend the test scripts: it answers only when told to (Report).

#include "sdk/remoteconfig/RemoteConfigTypes.h"

#include <map>
#include <stdexcept>
#include <string>

namespace sdk::testing {

// A backend the test scripts: it answers only when told to.
class ScriptedRemoteConfigBackend final : public IRemoteConfigService {
public:
    RemoteConfigStatus status = RemoteConfigStatus::NotInitialized;
    std::map<std::string, ConfigValue> values;
    // Kept for inspection only: the getters never fall back to these defaults.
    std::map<std::string, ConfigValue> initDefaults;
    int initializes = 0, fetches = 0, cancels = 0;
    bool throwOnFetch = false;
    bool throwNonStandard = false;
    Event<RemoteConfigStatus> statusChanged;
    Event<> fetched, valuesUpdated;
    Event<const RemoteConfigError&> fetchError;

    std::string_view ServiceName() const override { return "FAKE"; }
    std::string RemoteConfigLabel() const override { return "[RemoteConfig] [Fake] "; }
    void Initialize(const std::map<std::string, ConfigValue>& defaults) override {
        ++initializes;
        initDefaults = defaults;
    }
    Event<RemoteConfigStatus>& StatusChanged() override { return statusChanged; }
    RemoteConfigStatus Status() const override { return status; }
    std::map<std::string, ConfigValue> GetAllKeyValues() override { return values; }
    Event<>& Fetched() override { return fetched; }
    Event<>& ValuesUpdated() override { return valuesUpdated; }
    Event<const RemoteConfigError&>& FetchError() override { return fetchError; }
    // The call is counted before any throw, so failed fetches are included. If both flags are set,
    // the runtime_error wins.
    void Fetch() override {
        ++fetches;
        if (throwOnFetch) throw std::runtime_error("offline");
        // An int is not a std::exception, so this checks that the caller also survives what a
        // catch of std::exception would miss.
        if (throwNonStandard) throw 42;
    }
    void CancelFetch() override { ++cancels; }

    bool GetBool(const std::string& k) override { return Find(k).BoolValue(); }
    std::string GetString(const std::string& k) override { return Find(k).ToString(); }
    std::int32_t GetInt(const std::string& k) override { return Find(k).IntValue(); }
    std::int64_t GetLong(const std::string& k) override { return Find(k).LongValue(); }
    float GetFloat(const std::string& k) override { return Find(k).FloatValue(); }
    double GetDouble(const std::string& k) override { return Find(k).DoubleValue(); }
    std::vector<std::uint8_t> GetBytes(const std::string& k) override { return Find(k).BytesValue(); }

    // Status and values are stored before the event fires, so a handler reads the new state. The
    // map is replaced whole: a key absent from v is gone. The fetched, valuesUpdated and
    // fetchError events are not raised here.
    void Report(RemoteConfigStatus s, std::map<std::string, ConfigValue> v) {
        status = s;
        values = std::move(v);
        statusChanged.Invoke(s);
    }

private:
    // A missing key gives a default-constructed ConfigValue, which the getter then converts.
    ConfigValue Find(const std::string& k) const {
        auto it = values.find(k);
        return it == values.end() ? ConfigValue() : it->second;
    }
};

}  // namespace sdk::testing

QUORLANE_TYPE(sdk::testing::ScriptedRemoteConfigBackend, sdk::IRemoteConfigService);
