/*
 * Reports the steps of a remote configuration fetch. A call on the service goes to each collected
 * family, and the abstract family sends one event for it, tagged with the source. Nothing is
 * remembered between calls, so requests and answers are not matched here; whoever reads the events
 * has to pair them by source and order.
 */
#pragma once
// The remote configuration's requests, answers, errors and updates.

#include "sdk/analytics/AnalyticsFamily.h"

#include <string>

namespace sdk {

class IRemoteConfigAnalytics {
public:
    virtual ~IRemoteConfigAnalytics() = default;
    virtual void SendRemotesRequested(const std::string& source) = 0;
    virtual void SendRemotesResponse(const std::string& source, const JsonObject& configParameters) = 0;
    virtual void SendRemotesResponseError(const std::string& source, const std::string& errorType) = 0;
    virtual void SendRemotesUpdate(const std::string& source, const JsonObject& configParameters) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRemoteConfigAnalytics);

namespace sdk {

// Adds no methods, but gives the service a type of its own, so it can be registered and looked up
// apart from the families that share the same methods.
class IRemoteConfigAnalyticsService : public IRemoteConfigAnalytics {};

// Fans each call out to the families found at that moment. The configuration is passed by
// reference, so all families read the same object and no copy is made here.
class RemoteConfigAnalyticsService final : public IRemoteConfigAnalyticsService {
public:
    void SendRemotesRequested(const std::string& source) override {
        for (auto& f : CollectFamilies<IRemoteConfigAnalytics>()) f->SendRemotesRequested(source);
    }
    void SendRemotesResponse(const std::string& source, const JsonObject& configParameters) override {
        for (auto& f : CollectFamilies<IRemoteConfigAnalytics>()) f->SendRemotesResponse(source, configParameters);
    }
    void SendRemotesResponseError(const std::string& source, const std::string& errorType) override {
        for (auto& f : CollectFamilies<IRemoteConfigAnalytics>()) f->SendRemotesResponseError(source, errorType);
    }
    void SendRemotesUpdate(const std::string& source, const JsonObject& configParameters) override {
        for (auto& f : CollectFamilies<IRemoteConfigAnalytics>()) f->SendRemotesUpdate(source, configParameters);
    }
};

// None of the four events takes custom parameters, hence the null passed to Send.
class AbstractRemoteConfigAnalytics : public IRemoteConfigAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void SendRemotesRequested(const std::string& source) override {
        Send("remote_config_request", MakeProperties({{"source", source}}), nullptr);
    }
    void SendRemotesResponse(const std::string& source, const JsonObject& configParameters) override {
        // The configuration goes in whole as one nested value, not spread over the event. With
        // source "x" and parameters {"a": 1} the properties are {"source": "x", "config_params":
        // {"a": 1}}, so a parameter named "source" can't overwrite the tag.
        Send("remote_config_response", MakeProperties({{"source", source}, {"config_params", configParameters}}),
             nullptr);
    }
    void SendRemotesResponseError(const std::string& source, const std::string& errorType) override {
        Send("remote_config_response_error", MakeProperties({{"source", source}, {"error_type", errorType}}), nullptr);
    }
    void SendRemotesUpdate(const std::string& source, const JsonObject& configParameters) override {
        Send("remote_config_update", MakeProperties({{"source", source}, {"config_params", configParameters}}),
             nullptr);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRemoteConfigAnalyticsService);
// Just the service interface is named here, not the family interface it also derives from.
QUORLANE_TYPE(sdk::RemoteConfigAnalyticsService, sdk::IRemoteConfigAnalyticsService);
