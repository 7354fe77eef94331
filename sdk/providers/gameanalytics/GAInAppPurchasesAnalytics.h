#pragma once
// GameAnalytics' purchase family: one Google Play business event per successful purchase, sent
// to the client directly (the provider's initialization and filter do not apply).

#include "sdk/analytics/PurchaseAnalytics.h"
#include "sdk/providers/gameanalytics/IGameAnalyticsClient.h"

#include <memory>
#include <string_view>

namespace sdk {

class GAInAppPurchasesAnalytics final : public IInAppPurchasesAnalytics {
public:
    explicit GAInAppPurchasesAnalytics(std::shared_ptr<IGameAnalyticsClient> client);

    // Every run of decimal digits of the price text, joined: "$1.99" gives 199, "1 234,50" gives
    // 123450; none gives 0, and so does a number too long for the client's 32-bit amount.
    static int ParseAmount(std::string_view localizedPrice);

    void LogStoreShow(const std::string&, const AnalyticsEventCustomParameters*) override {}
    void LogOfferShow(const PurchaseAnalyticsParams&, const AnalyticsEventCustomParameters*) override {}
    void LogPurchaseInit(const PurchaseAnalyticsParams&, const AnalyticsEventCustomParameters*) override {}
    void LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                            const AnalyticsEventCustomParameters* custom) override;
    void LogPurchaseError(const PurchaseAnalyticsParams&, const AnalyticsEventCustomParameters*) override {}

    // A design event, with the fields as custom fields when there are any.
    void SendEnrichedDesignEvent(const std::string& eventName, const JsonObject* fields);

private:
    std::shared_ptr<IGameAnalyticsClient> _client;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::GAInAppPurchasesAnalytics, sdk::IInAppPurchasesAnalytics);
