#pragma once
// Parameters attached to every event of a provider at the moment it is sent, kept per provider
// service name and addressed by mask.

#include "sdk/analytics/AnalyticsServicesMask.h"
#include "sdk/analytics/IAnalytics.h"

#include "sdk/core/locator/TypeInfo.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sdk {

class AnalyticsGlobalParameters {
public:
    // An empty key is ignored.
    void Set(const std::string& key, JsonValue value);
    void Remove(std::string_view key);
    void Clear() { _values.Clear(); }
    JsonObject GetSnapshot() const { return _values; }
    bool Empty() const { return _values.Empty(); }

    // Adds the pairs the event lacks, in place; an event value is never replaced (logged).
    // Without globals the handle comes back as it is (null stays null).
    EventProperties ApplyTo(EventProperties properties) const;

private:
    JsonObject _values;
};

class IAnalyticsGlobalParametersRegistry {
public:
    virtual ~IAnalyticsGlobalParametersRegistry() = default;
    virtual AnalyticsGlobalParameters& GetFor(std::string_view serviceName) = 0;
    virtual AnalyticsGlobalParameters& GetFor(const IAnalytics& service) = 0;
    virtual void Set(const std::string& key, JsonValue value, AnalyticsServicesMask mask) = 0;
    virtual void Remove(std::string_view key, AnalyticsServicesMask mask) = 0;
    virtual void Clear(AnalyticsServicesMask mask) = 0;
    virtual std::map<std::string, JsonObject, std::less<>> GetAllSnapshots() const = 0;
};

class AnalyticsGlobalParametersRegistry final : public IAnalyticsGlobalParametersRegistry {
public:
    // An empty name gives a fresh set that is not stored.
    AnalyticsGlobalParameters& GetFor(std::string_view serviceName) override;
    AnalyticsGlobalParameters& GetFor(const IAnalytics& service) override { return GetFor(service.ServiceName()); }
    void Set(const std::string& key, JsonValue value, AnalyticsServicesMask mask) override;
    void Remove(std::string_view key, AnalyticsServicesMask mask) override;
    void Clear(AnalyticsServicesMask mask) override;
    std::map<std::string, JsonObject, std::less<>> GetAllSnapshots() const override;

private:
    std::map<std::string, AnalyticsGlobalParameters, std::less<>> _byService;
    AnalyticsGlobalParameters _unnamed;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAnalyticsGlobalParametersRegistry);
QUORLANE_TYPE(sdk::AnalyticsGlobalParametersRegistry, sdk::IAnalyticsGlobalParametersRegistry);
