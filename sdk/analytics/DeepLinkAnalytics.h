#pragma once
// Deep links received; the base family sends nothing (the publisher's provider has its own event).

#include "sdk/analytics/AnalyticsFamily.h"

#include "sdk/core/deeplinks/IDeepLinkData.h"

#include <string>

namespace sdk {

class IDeepLinkAnalytics {
public:
    virtual ~IDeepLinkAnalytics() = default;
    virtual void SendDeepLinkReceived(const IDeepLinkData& data) = 0;
    // A deep link as a provider service read it (its name, e.g. "AppsFlyer", and the link's map).
    virtual void SendDeepLinkReceived(const std::string& /*sourceServiceName*/, const JsonObject& /*deepLink*/) {}
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IDeepLinkAnalytics);

namespace sdk {

class IDeepLinkAnalyticsService {
public:
    virtual ~IDeepLinkAnalyticsService() = default;
    virtual void SendDeepLinkReceived(const IDeepLinkData& data) = 0;
    virtual void SendDeepLinkReceived(const std::string& /*sourceServiceName*/, const JsonObject& /*deepLink*/) {}
};

class DeepLinkAnalyticsService final : public IDeepLinkAnalyticsService {
public:
    void SendDeepLinkReceived(const IDeepLinkData& data) override {
        for (auto& family : CollectFamilies<IDeepLinkAnalytics>()) family->SendDeepLinkReceived(data);
    }
    void SendDeepLinkReceived(const std::string& sourceServiceName, const JsonObject& deepLink) override {
        for (auto& family : CollectFamilies<IDeepLinkAnalytics>())
            family->SendDeepLinkReceived(sourceServiceName, deepLink);
    }
};

class AbstractDeepLinkAnalytics : public IDeepLinkAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    using IDeepLinkAnalytics::SendDeepLinkReceived;
    void SendDeepLinkReceived(const IDeepLinkData&) override {}
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IDeepLinkAnalyticsService);
QUORLANE_TYPE(sdk::DeepLinkAnalyticsService, sdk::IDeepLinkAnalyticsService);
