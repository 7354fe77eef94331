#pragma once
// Deep links received; the base family sends nothing (the publisher's provider has its own event).

#include "sdk/analytics/AnalyticsFamily.h"

#include "sdk/core/deeplinks/IDeepLinkData.h"

namespace sdk {

class IDeepLinkAnalytics {
public:
    virtual ~IDeepLinkAnalytics() = default;
    virtual void SendDeepLinkReceived(const IDeepLinkData& data) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IDeepLinkAnalytics);

namespace sdk {

class IDeepLinkAnalyticsService {
public:
    virtual ~IDeepLinkAnalyticsService() = default;
    virtual void SendDeepLinkReceived(const IDeepLinkData& data) = 0;
};

class DeepLinkAnalyticsService final : public IDeepLinkAnalyticsService {
public:
    void SendDeepLinkReceived(const IDeepLinkData& data) override {
        for (auto& family : CollectFamilies<IDeepLinkAnalytics>()) family->SendDeepLinkReceived(data);
    }
};

class AbstractDeepLinkAnalytics : public IDeepLinkAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void SendDeepLinkReceived(const IDeepLinkData&) override {}
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IDeepLinkAnalyticsService);
QUORLANE_TYPE(sdk::DeepLinkAnalyticsService, sdk::IDeepLinkAnalyticsService);
