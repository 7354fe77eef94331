#pragma once
// A/B test properties handed to the providers, which implement them.

#include "sdk/analytics/AnalyticsFamily.h"

#include <string>
#include <vector>

namespace sdk {

class IAbTestsAnalytics {
public:
    virtual ~IAbTestsAnalytics() = default;
    // The source tag names the remote service ("FBS", "GMA", ...).
    virtual void SetAbProperties(const std::string& source, const JsonObject& properties) = 0;
    virtual void RemoveAbProperties(const std::vector<std::string>& keys) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAbTestsAnalytics);

namespace sdk {

class IAbTestsAnalyticsService : public IAbTestsAnalytics {};

class AbTestsAnalyticsService final : public IAbTestsAnalyticsService {
public:
    void SetAbProperties(const std::string& source, const JsonObject& properties) override {
        for (auto& family : CollectFamilies<IAbTestsAnalytics>()) family->SetAbProperties(source, properties);
    }
    void RemoveAbProperties(const std::vector<std::string>& keys) override {
        for (auto& family : CollectFamilies<IAbTestsAnalytics>()) family->RemoveAbProperties(keys);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAbTestsAnalyticsService);
QUORLANE_TYPE(sdk::AbTestsAnalyticsService, sdk::IAbTestsAnalyticsService);
