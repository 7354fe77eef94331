/*
 * Describes one answer of an outside service and the two stages it passes: the feature service
 * decides whether it is worth reporting, and each family that gets it sends the event. A family
 * called directly does not apply the filter on the code.
 */
#pragma once
// Failed answers of outside services ("service_response"); a code 200 is not reported.

#include "sdk/analytics/AnalyticsFamily.h"

#include <string>

namespace sdk {

struct ServiceResponseData {
    std::string ServiceName;
    std::string RequestName;
    // The default is not 200, so an object whose code was never set is treated as a failure and
    // reported.
    int Code = 0;
    std::string Description;

    // Compares all four members, so two answers that differ just in their description are not
    // equal.
    friend bool operator==(const ServiceResponseData&, const ServiceResponseData&) = default;
    // "ServiceResponseData { ServiceName = x, RequestName = y, Code = 500, Description = z }"
    std::string ToString() const;
};

class IServiceResponseAnalytics {
public:
    virtual ~IServiceResponseAnalytics() = default;
    virtual void SendServiceResponse(const ServiceResponseData& data) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IServiceResponseAnalytics);

namespace sdk {

class IServiceResponseAnalyticsService {
public:
    virtual ~IServiceResponseAnalyticsService() = default;
    virtual void SendResponseFromService(const ServiceResponseData& data) = 0;
};

class ServiceResponseAnalyticsService final : public IServiceResponseAnalyticsService {
public:
    void SendResponseFromService(const ServiceResponseData& data) override;
};

class AbstractServicesResponseAnalytics : public IServiceResponseAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void SendServiceResponse(const ServiceResponseData& data) override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IServiceResponseAnalyticsService);
QUORLANE_TYPE(sdk::ServiceResponseAnalyticsService, sdk::IServiceResponseAnalyticsService);
