/*
 * Carries store, offer and purchase reports from game code to the analytics families. A caller
 * fills a PurchaseAnalyticsParams and hands it to a static PurchaseEvents method; the feature
 * service takes it from there to the families, and AbstractInAppPurchasesAnalytics turns it into
 * named events through its IAnalytics. The service interface and the family interface are kept
 * apart, because a successful purchase has to be numbered once, in the service, so that the
 * families get the same number. Event and property names come from a PurchasesAnalyticsConstants
 * held by each family, which lets providers differ in naming while sharing the code.
 */
#pragma once
// Store, offer and purchase reports: the game's static entry `PurchaseEvents`, the feature
// service that numbers successful purchases across runs, and the family base that builds the
// standard events. The receipt, the store key, the signature and the purchase JSON travel in the
// params for providers that validate purchases; they never become event properties.

#include "sdk/analytics/AnalyticsFamily.h"

#include "sdk/core/locator/TypeInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

struct PurchaseAnalyticsParams {
    // Seven strings in a row and then two floats: two swapped arguments still compile, so check
    // the order at each call. The local price comes before the real one.
    PurchaseAnalyticsParams(std::string showTrigger, std::string iapStore, std::string purchaseType,
                            std::string placement, std::string productId, std::string name, std::string currencyCode,
                            float localizedPrice, float realPrice);

    // The constructor already takes a name; this is for replacing it later. The With methods
    // return the object itself, so calls can be chained on one params value.
    PurchaseAnalyticsParams& WithName(std::string name);
    PurchaseAnalyticsParams& WithCategory(std::string category);
    // The sandbox flag stands between six strings. A string literal in its place would convert to
    // bool without an error, so a shifted argument list is easy to miss.
    PurchaseAnalyticsParams& WithTransactionData(std::string transactionId, std::string productType,
                                                 std::string receipt, bool isSandbox, std::string storePublicKey,
                                                 std::string purchaseSignature, std::string purchaseJson);
    PurchaseAnalyticsParams& WithError(std::string message);
    // The period is optional, so a purchase can be marked as a subscription while its length stays
    // unknown.
    PurchaseAnalyticsParams& WithSubscriptionInfo(std::optional<int> expirePeriodDays = std::nullopt);
    // A copy; none leaves the rewards unset.
    PurchaseAnalyticsParams& WithRewards(const JsonObject* rewards);
    PurchaseAnalyticsParams& WithShowType(std::string showType);
    PurchaseAnalyticsParams& WithTimeLeft(int seconds);
    PurchaseAnalyticsParams& WithDiscount(float discount);
    // Meant for the feature service, which works on its own copy of the params; the families
    // receive the object as const and can't change the number.
    void AssignIapNumber(int number) { IapNumber = number; }

    std::string ShowTrigger;
    std::string IapStore;
    std::string PurchaseType;
    std::string Placement;
    std::string ProductId;
    std::string Name;
    std::string Category;
    std::string CurrencyCode;
    // Kept as text so that the rounding is settled once. A tie goes to the even digit: 0.125
    // becomes 0.12 and 0.375 becomes 0.38.
    std::string LocalizedPrice;  // 2 decimals, half to even, invariant
    std::string RealPrice;
    std::string TransactionId;
    std::string ProductType;
    std::string Receipt;
    bool IsSandbox = false;
    std::string GooglePlayAppPublicKey;
    std::string AndroidPurchaseSignature;
    std::string AndroidPurchaseJson;
    std::string ErrorMessage;
    int IsSubscription = 0;
    // An empty optional means that the value was not given, which is different from zero. The same
    // holds for the rewards, the time left, the discount and the number below: 0 seconds left is a
    // real value, while none is no value.
    std::optional<int> SubscriptionExpirePeriod;
    std::optional<JsonObject> Rewards;
    std::string ShowType;
    std::optional<int> TimeLeftSeconds;
    std::optional<float> Discount;
    std::optional<int> IapNumber;
};

// Each flag is a single bit, so flags can be joined; they stand for the click, success and error
// events of a purchase. A new flag needs the next free power of two, which is 8.
enum class PurchaseEventsMask : int { None = 0, Click = 1, Success = 2, Failed = 4 };

// A scoped enum has no | of its own. Click | Failed gives 1 | 4 = 5, which has no named enumerator
// but is a valid mask.
constexpr PurchaseEventsMask operator|(PurchaseEventsMask a, PurchaseEventsMask b) {
    return static_cast<PurchaseEventsMask>(static_cast<int>(a) | static_cast<int>(b));
}

// Default names for events and their properties. They are plain members rather than constants, so
// a family can change a few and pass the whole set to its constructor. A changed default reaches
// every family that relies on it and renames the data it sends.
struct PurchasesAnalyticsConstants {
    std::string StoreShowEventName = "iap_open_store";
    std::string OfferShowEventName = "iap_buy_show";
    std::string PurchaseInitEventName = "iap_buy_click";
    std::string PurchaseSucceedEventName = "iap_buy_ok";
    std::string PurchaseErrorEventName = "iap_buy_error";
    std::string OfferTypeParameterName = "type_offer";
    std::string OfferNameParameterName = "offer_name";
    std::string ProductIdParameterName = "sku";
    std::string PlacementParameterName = "placement";
    std::string CurrencyCodeParameterName = "cur";
    std::string LocalizedPriceParameterName = "amt_cur";
    std::string RealPriceParameterName = "amt_usd";
    std::string ErrorTextParameterName = "error_text";
    std::string TransactionIdParameterName = "tr_id";
    std::string RewardsParameterName = "iap_rewards";
    std::string IapNumberParameterName = "iap_number";
    std::string ShowTypeParameterName = "iap_show_type";
    std::string ShowTriggerParameterName = "iap_show_trigger";
    std::string TimeLeftParameterName = "iap_time_left";
    std::string DiscountParameterName = "iap_discount";
    std::string IapStoreParameterName = "iap_store";
    std::string CategoryParameterName = "iap_category";
    std::string NameParameterName = "iap_name";
    std::string PurchaseTypeParameterName = "iap_purchase_type";
    std::string IsSubscription = "is_subscription";
    std::string SubscriptionExpirationPeriod = "subscription_period";
};

// What a provider family implements. The custom parameters are a plain pointer that may be null,
// as the defaults in PurchaseEvents show.
class IInAppPurchasesAnalytics {
public:
    virtual ~IInAppPurchasesAnalytics() = default;
    virtual void LogStoreShow(const std::string& showTrigger, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void LogOfferShow(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void LogPurchaseInit(const PurchaseAnalyticsParams& params,
                                 const AnalyticsEventCustomParameters* custom) = 0;
    virtual void LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                                    const AnalyticsEventCustomParameters* custom) = 0;
    virtual void LogPurchaseError(const PurchaseAnalyticsParams& params,
                                  const AnalyticsEventCustomParameters* custom) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IInAppPurchasesAnalytics);

namespace sdk {

class IInAppPurchasesAnalyticsService {
public:
    virtual ~IInAppPurchasesAnalyticsService() = default;
    virtual void LogStoreShow(const std::string& showTrigger, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void LogOfferShow(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void LogPurchaseInit(const PurchaseAnalyticsParams& params,
                                 const AnalyticsEventCustomParameters* custom) = 0;
    // Taken by value, unlike the other reports: the service writes the purchase number into this
    // copy, and the caller's object stays as it was.
    virtual void LogPurchaseSuccess(PurchaseAnalyticsParams params, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void LogPurchaseError(const PurchaseAnalyticsParams& params,
                                  const AnalyticsEventCustomParameters* custom) = 0;
};

class InAppPurchasesAnalyticsService final : public IInAppPurchasesAnalyticsService {
public:
    // The stored count is found by this text, so renaming it would make existing installs start
    // counting again.
    static constexpr std::string_view SuccessCountKey = "Quorlane.IapPurchaseSuccessCount";

    void LogStoreShow(const std::string& showTrigger, const AnalyticsEventCustomParameters* custom) override;
    void LogOfferShow(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) override;
    void LogPurchaseInit(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) override;
    // Numbers the purchase (stored at once) before the families see it.
    void LogPurchaseSuccess(PurchaseAnalyticsParams params, const AnalyticsEventCustomParameters* custom) override;
    void LogPurchaseError(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) override;
};

// Base for provider families. A derived class can choose other names through the constants, narrow
// the purchase events with SetFilter and turn on the frame rate data by overriding
// ShouldSendFpsData.
class AbstractInAppPurchasesAnalytics : public IInAppPurchasesAnalytics {
public:
    explicit AbstractInAppPurchasesAnalytics(std::shared_ptr<IAnalytics> service,
                                             std::optional<PurchasesAnalyticsConstants> constants = std::nullopt);

    void LogStoreShow(const std::string& showTrigger, const AnalyticsEventCustomParameters* custom) override;
    void LogOfferShow(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) override;
    void LogPurchaseInit(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) override;
    void LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                            const AnalyticsEventCustomParameters* custom) override;
    void LogPurchaseError(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) override;

    // From now on only the purchase events of the mask are sent (store and offer never filtered).
    void SetFilter(PurchaseEventsMask mask) { _filter = mask; }
    // A new mask replaces the earlier one instead of adding to it, so pass all wanted flags
    // together.
    const PurchasesAnalyticsConstants& Constants() const { return _constants; }

protected:
    // Off by default; a family has to override this to ask for the data.
    virtual bool ShouldSendFpsData() const { return false; }
    void AddBaseProperties(JsonObject& properties, const PurchaseAnalyticsParams& params) const;

private:
    bool Passes(PurchaseEventsMask flag) const;
    void SendPurchaseEvent(const std::string& name, EventProperties properties,
                           const AnalyticsEventCustomParameters* custom);
    void AddFpsData(JsonObject& properties) const;

    // Shared ownership: the analytics service lives at least as long as this family.
    std::shared_ptr<IAnalytics> _service;
    PurchasesAnalyticsConstants _constants;
    EventProperties _customBuffer;
    // Empty until SetFilter is called, which is a different state from a stored None: no filter
    // was asked for, as against a filter that lets no purchase event through.
    std::optional<PurchaseEventsMask> _filter;
};

// The game's entry; each call resolves the feature service once it is installed and keeps it. A
// report before that is dropped, and the next one looks again.
class PurchaseEvents {
public:
    static void LogStoreShow(const std::string& showTrigger, const AnalyticsEventCustomParameters* custom = nullptr);
    static void LogOfferShow(const PurchaseAnalyticsParams& params,
                             const AnalyticsEventCustomParameters* custom = nullptr);
    static void LogPurchaseInit(const PurchaseAnalyticsParams& params,
                                const AnalyticsEventCustomParameters* custom = nullptr);
    // The params are const here and the number goes into the service's copy, so an object reused
    // for a second purchase does not carry the first one's number.
    static void LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                                   const AnalyticsEventCustomParameters* custom = nullptr);
    static void LogPurchaseError(const PurchaseAnalyticsParams& params,
                                 const AnalyticsEventCustomParameters* custom = nullptr);
    // "paid_total" for the Minimal providers.
    static void SetPaidTotal(float value);
    static void Reset();
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IInAppPurchasesAnalyticsService);
// The implementation is registered together with its interface; if the base class changes, this
// line has to change with it.
QUORLANE_TYPE(sdk::InAppPurchasesAnalyticsService, sdk::IInAppPurchasesAnalyticsService);
