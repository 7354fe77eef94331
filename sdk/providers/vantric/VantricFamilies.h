/*
 * Gives the abstract analytics families concrete, final types that can be created for one
 * provider. Sending and event content come from the bases, whose constructors are inherited; the
 * purchase class alone overrides a method.
 */
#pragma once
// The publisher's provider's families that keep their bases' events and only attach those
// families to this provider, and its purchase family, which adds the FPS figures.

#include "sdk/analytics/ApplicationHealthAnalytics.h"
#include "sdk/analytics/EconomicsAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "sdk/analytics/RemoteConfigAnalytics.h"
#include "sdk/analytics/ServiceResponseAnalytics.h"
#include "sdk/analytics/UserAnalytics.h"

namespace sdk {

// Because the constructors are inherited, a change to the base's constructor parameters reaches
// the code that creates this class with nothing to edit here.
class VantricConversionAnalytics final : public AbstractConversionAnalytics {
public:
    using AbstractConversionAnalytics::AbstractConversionAnalytics;
};

class VantricEconomicsAnalytics final : public AbstractEconomicsAnalytics {
public:
    using AbstractEconomicsAnalytics::AbstractEconomicsAnalytics;
};

class VantricAnalyticsApplicationHealth final : public AbstractApplicationHealthAnalytics {
public:
    using AbstractApplicationHealthAnalytics::AbstractApplicationHealthAnalytics;
};

class VantricServicesResponseAnalytics final : public AbstractServicesResponseAnalytics {
public:
    using AbstractServicesResponseAnalytics::AbstractServicesResponseAnalytics;
};

class VantricAnalyticsRemoteConfigAnalytics final : public AbstractRemoteConfigAnalytics {
public:
    using AbstractRemoteConfigAnalytics::AbstractRemoteConfigAnalytics;
};

class VantricInAppPurchasesAnalytics final : public AbstractInAppPurchasesAnalytics {
public:
    using AbstractInAppPurchasesAnalytics::AbstractInAppPurchasesAnalytics;

protected:
    // A fixed answer that depends on no setting or state, so it is the same for one purchase as
    // for the next.
    bool ShouldSendFpsData() const override { return true; }
};

}  // namespace sdk
