#pragma once
// Per-provider event filters (the remote configuration builds them): a provider's events pass
// its current filter at every send, so a filter replaced at run time applies at once.

#include "sdk/analytics/IAnalytics.h"

#include "sdk/core/locator/TypeInfo.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class IEventFilter {
public:
    virtual ~IEventFilter() = default;
    virtual bool CanSendEvent(std::string_view eventName) const = 0;
    virtual std::vector<std::string> GetBlockedEvents() const = 0;
};

class IAnalyticsFilter {
public:
    virtual ~IAnalyticsFilter() = default;
    // The filter stored under the service's name, or null.
    virtual std::shared_ptr<IEventFilter> GetFilterForAnalytics(const IAnalytics& service) const = 0;
    virtual std::shared_ptr<IEventFilter> GetFilter(std::string_view serviceName) const = 0;
    // Logs the filter it stores ("Set filter for ..."), or a warning for none.
    virtual void SetFilterForService(std::string_view serviceName, std::shared_ptr<IEventFilter> filter) = 0;
};

class AnalyticsFilter final : public IAnalyticsFilter {
public:
    std::shared_ptr<IEventFilter> GetFilterForAnalytics(const IAnalytics& service) const override {
        return GetFilter(service.ServiceName());
    }
    std::shared_ptr<IEventFilter> GetFilter(std::string_view serviceName) const override;
    void SetFilterForService(std::string_view serviceName, std::shared_ptr<IEventFilter> filter) override;

    // One property per provider, keyed by its service name.
    std::shared_ptr<IEventFilter> VantricAnalyticsFilter() const { return GetFilter("VantricAnalytics"); }
    void SetVantricAnalyticsFilter(std::shared_ptr<IEventFilter> f) { SetFilterForService("VantricAnalytics", f); }
    std::shared_ptr<IEventFilter> AppMetricaAnalyticsFilter() const { return GetFilter("AppMetrica"); }
    void SetAppMetricaAnalyticsFilter(std::shared_ptr<IEventFilter> f) { SetFilterForService("AppMetrica", f); }
    std::shared_ptr<IEventFilter> AppsFlyerAnalyticsFilter() const { return GetFilter("AppsFlyer"); }
    void SetAppsFlyerAnalyticsFilter(std::shared_ptr<IEventFilter> f) { SetFilterForService("AppsFlyer", f); }
    std::shared_ptr<IEventFilter> GameAnalyticsFilter() const { return GetFilter("GameAnalytics"); }
    void SetGameAnalyticsFilter(std::shared_ptr<IEventFilter> f) { SetFilterForService("GameAnalytics", f); }
    std::shared_ptr<IEventFilter> FacebookAnalyticsFilter() const { return GetFilter("Facebook"); }
    void SetFacebookAnalyticsFilter(std::shared_ptr<IEventFilter> f) { SetFilterForService("Facebook", f); }
    std::shared_ptr<IEventFilter> FirebaseAnalyticsFilter() const { return GetFilter("Firebase"); }
    void SetFirebaseAnalyticsFilter(std::shared_ptr<IEventFilter> f) { SetFilterForService("Firebase", f); }

private:
    std::map<std::string, std::shared_ptr<IEventFilter>, std::less<>> _filters;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAnalyticsFilter);
QUORLANE_TYPE(sdk::AnalyticsFilter, sdk::IAnalyticsFilter);
