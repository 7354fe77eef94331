#pragma once
// Base of every analytics provider service: the one pipeline each event passes. Custom
// parameters are merged (the system value wins), empty names and filtered names are dropped, the
// event waits in the cache until the provider is initialized, global parameters are attached as
// they are at that moment, then the provider sends (SendEventToService). Main thread only.

#include "sdk/analytics/AnalyticsEventCustomParameters.h"
#include "sdk/analytics/EventsCache.h"
#include "sdk/analytics/IAnalytics.h"

#include "sdk/core/startup/AbstractInitializable.h"

#include <memory>
#include <string>
#include <string_view>

namespace sdk {

class IAnalyticsFilter;
class IAnalyticsGlobalParametersRegistry;
class IServiceLocator;

class AbstractAnalyticsService : public AbstractInitializable, public IAnalytics {
public:
    // The name goes to the base: a base constructor never reaches a derived override, and the
    // cache needs it. No locator: Quorlane's.
    explicit AbstractAnalyticsService(std::string_view serviceName, IServiceLocator* locator = nullptr);

    std::string_view ServiceName() const final { return _serviceName; }

    void SendEvent(const std::string& eventName, EventProperties properties, const EventProperties& custom,
                   bool force) override;
    virtual void SendEvent(const std::string& eventName, EventProperties properties, bool force);
    void SendEvent(const std::string& eventName, EventProperties properties,
                   const AnalyticsEventCustomParameters& custom, bool force);

    std::size_t CachedEventCount() const { return _eventsCache.Count(); }

protected:
    void OnInitialized() override;
    virtual void SendEventToService(const std::string& eventName, const EventProperties& properties, bool force) = 0;
    virtual bool ShouldSendEvent(std::string_view eventName);

    IServiceLocator& Locator() const;

private:
    // Kept once found: a lookup before the module bound them tries again next time.
    std::shared_ptr<IAnalyticsFilter> Filter();
    std::shared_ptr<IAnalyticsGlobalParametersRegistry> Registry();

    std::string _serviceName;
    EventProperties _customResolveBuffer;
    EventsCache _eventsCache;
    std::shared_ptr<IAnalyticsFilter> _analyticsFilter;
    std::shared_ptr<IAnalyticsGlobalParametersRegistry> _globalParametersRegistry;
    IServiceLocator* _serviceLocator;
};

}  // namespace sdk
