/*
 * Passes the result of a rating prompt to each collected IRateUsAnalytics family, and the common
 * family turns it into one event with the placement and the result. The service holds no state, so
 * a repeated call is reported again.
 */
#pragma once
// The rate-us popup's result ("rate_us").

#include "sdk/analytics/AnalyticsFamily.h"

#include <string>

namespace sdk {

class IRateUsAnalytics {
public:
    virtual ~IRateUsAnalytics() = default;
    virtual void NotifyRateUs(const std::string& placement, const std::string& rateResult,
                              const AnalyticsEventCustomParameters* custom) = 0;
};

}  // namespace sdk

// Registered at global scope, before the service below asks CollectFamilies for this type; keep
// that order.
QUORLANE_TYPE(sdk::IRateUsAnalytics);

namespace sdk {

class IRateUsAnalyticsService {
public:
    virtual ~IRateUsAnalyticsService() = default;
    virtual void NotifyRateUs(const std::string& placement, const std::string& rateResult,
                              const AnalyticsEventCustomParameters* custom) = 0;
};

class RateUsAnalyticsService final : public IRateUsAnalyticsService {
public:
    void NotifyRateUs(const std::string& placement, const std::string& rateResult,
                      const AnalyticsEventCustomParameters* custom) override {
        // Families are collected on each call rather than stored, and all get the same custom
        // pointer, which may be null.
        for (auto& family : CollectFamilies<IRateUsAnalytics>()) family->NotifyRateUs(placement, rateResult, custom);
    }
};

class CommonRateUsAnalytics : public IRateUsAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void NotifyRateUs(const std::string& placement, const std::string& rateResult,
                      const AnalyticsEventCustomParameters* custom) override {
        // Both texts are sent as they come, without a check against known results. The custom
        // parameters stay apart from the properties and are handed to Send.
        Send("rate_us", MakeProperties({{"placement", placement}, {"rate_result", rateResult}}), custom);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRateUsAnalyticsService);
QUORLANE_TYPE(sdk::RateUsAnalyticsService, sdk::IRateUsAnalyticsService);
