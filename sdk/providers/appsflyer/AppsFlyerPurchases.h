#pragma once
// Purchase revenue for the attribution service, one of two ways: with the purchase-connector
// switch on, the SDK's connector watches the store itself (its sub-module sets it up); with it
// off, each successful purchase is validated and sent as "af_purchase". Neither grants anything.

#include "sdk/providers/appsflyer/AppsFlyerModules.h"
#include "sdk/providers/appsflyer/desktop/AppsFlyerSdk.h"

#include "sdk/analytics/PurchaseAnalytics.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace sdk {

class IAppsFlyerListener;

class AppsFlyerPurchaseConnectorEvents {
public:
    static Event<const std::string&>& DidReceivePurchaseRevenueValidationInfo();
    static Event<const std::string&>& DidReceivePurchaseRevenueError();
    // An empty text is dropped.
    static void OnValidationInfo(const std::string& info);
    static void OnValidationError(const std::string& error);
    static void ResetForTests();
};

// The connector's callback object, on the listener's scene object.
class PurchaseConnectorListener final : public engine::Component, public IAppsFlyerPurchaseRevenueDataSource {
public:
    ~PurchaseConnectorListener() override;
    void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) override;
    void didReceivePurchaseRevenueError(const std::string& error) override;
};

class AppsFlyerPurchaseConnectorModule final : public AbstractAppsFlyerModule {
public:
    void Init() override;
    void Start() override;

protected:
    std::string_view TypeName() const override { return "AppsFlyerPurchaseConnectorModule"; }
};

class AppsFlyerPurchaseConnectorConfiguration {
public:
    // Only with the connector switch on: the connector joins the attribution sub-modules.
    static void Configure();
};

class AppsFlyerInAppPurchasesAnalytics final : public IInAppPurchasesAnalytics {
public:
    static constexpr std::string_view PurchaseEventName = "af_purchase";

    void LogStoreShow(const std::string&, const AnalyticsEventCustomParameters*) override {}
    void LogOfferShow(const PurchaseAnalyticsParams&, const AnalyticsEventCustomParameters*) override {}
    void LogPurchaseInit(const PurchaseAnalyticsParams&, const AnalyticsEventCustomParameters*) override {}
    void LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                            const AnalyticsEventCustomParameters* custom) override;
    void LogPurchaseError(const PurchaseAnalyticsParams&, const AnalyticsEventCustomParameters*) override {}

private:
    std::shared_ptr<IAppsFlyerListener> _listener;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppsFlyerPurchaseConnectorModule, sdk::IAppsFlyerModule);
