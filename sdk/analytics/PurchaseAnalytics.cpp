/*
 * Turns purchase steps into analytics events. The static PurchaseEvents calls look up the purchase
 * service and do nothing when there is none; the service passes each report to every family it
 * collects, and each family builds its own property object and sends it through its IAnalytics.
 * Event and property names come from the family's constants, so families can report one purchase
 * under different names. PurchaseAnalyticsParams carries the data through all these layers, filled
 * by its constructor and the chained With methods. Successful purchases also get a running number
 * kept in the preferences.
 */
#include "sdk/analytics/PurchaseAnalytics.h"

#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/PerformanceAnalytics.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/json/DictionaryExtensions.h"
#include "sdk/core/json/ValueUtility.h"

#include "engine/platform/IPrefs.h"

namespace sdk {
namespace {

// Shared path for the text properties, so empty values are treated alike in all events. Callers
// set isOptional for values that a purchase may well lack, such as a category.
void AddText(JsonObject& properties, const std::string& key, const std::string& value, bool isOptional = false) {
    DictionaryExtensions::AddIfNotEmpty(properties, key, std::string_view(value), isOptional);
}

}  // namespace

// Both prices are turned into text here, once, with the same format arguments. Families send these
// strings as they are, so they all report the same price text.
PurchaseAnalyticsParams::PurchaseAnalyticsParams(std::string showTrigger, std::string iapStore,
                                                 std::string purchaseType, std::string placement, std::string productId,
                                                 std::string name, std::string currencyCode, float localizedPrice,
                                                 float realPrice)
    : ShowTrigger(std::move(showTrigger)),
      IapStore(std::move(iapStore)),
      PurchaseType(std::move(purchaseType)),
      Placement(std::move(placement)),
      ProductId(std::move(productId)),
      Name(std::move(name)),
      CurrencyCode(std::move(currencyCode)),
      LocalizedPrice(ValueUtility::ToStringInvariant(localizedPrice, 2, true)),
      RealPrice(ValueUtility::ToStringInvariant(realPrice, 2, true)) {}

// Replaces the name given to the constructor. Like the other With methods it returns this same
// object, not a copy, so calls can be chained; a reference taken from a chain on a temporary ends
// with that statement.
PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithName(std::string name) {
    Name = std::move(name);
    return *this;
}

PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithCategory(std::string category) {
    Category = std::move(category);
    return *this;
}

// Six of the seven arguments are strings, so the compiler won't notice two that are swapped. Of
// the values stored here, the event methods below read only TransactionId.
PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithTransactionData(std::string transactionId,
                                                                      std::string productType, std::string receipt,
                                                                      bool isSandbox, std::string storePublicKey,
                                                                      std::string purchaseSignature,
                                                                      std::string purchaseJson) {
    TransactionId = std::move(transactionId);
    ProductType = std::move(productType);
    Receipt = std::move(receipt);
    IsSandbox = isSandbox;
    GooglePlayAppPublicKey = std::move(storePublicKey);
    AndroidPurchaseSignature = std::move(purchaseSignature);
    AndroidPurchaseJson = std::move(purchaseJson);
    return *this;
}

PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithError(std::string message) {
    ErrorMessage = std::move(message);
    return *this;
}

// Marks the purchase as a subscription even when the period is unknown. AddBaseProperties relies
// on that mark to decide whether a missing period counts as optional.
PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithSubscriptionInfo(std::optional<int> expirePeriodDays) {
    IsSubscription = 1;
    SubscriptionExpirePeriod = expirePeriodDays;
    return *this;
}

// Null leaves rewards from an earlier call in place. Otherwise the object is assigned by value and
// the pointer is not kept.
PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithRewards(const JsonObject* rewards) {
    if (rewards) Rewards = *rewards;
    return *this;
}

PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithShowType(std::string showType) {
    ShowType = std::move(showType);
    return *this;
}

PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithTimeLeft(int seconds) {
    TimeLeftSeconds = seconds;
    return *this;
}

PurchaseAnalyticsParams& PurchaseAnalyticsParams::WithDiscount(float discount) {
    Discount = discount;
    return *this;
}

// --- feature service ---------------------------------------------------------------------------

void InAppPurchasesAnalyticsService::LogStoreShow(const std::string& showTrigger,
                                                  const AnalyticsEventCustomParameters* custom) {
    // The families are collected anew for each report rather than stored, so the service holds no
    // list that could go stale.
    for (auto& family : CollectFamilies<IInAppPurchasesAnalytics>()) family->LogStoreShow(showTrigger, custom);
}

void InAppPurchasesAnalyticsService::LogOfferShow(const PurchaseAnalyticsParams& params,
                                                  const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IInAppPurchasesAnalytics>()) family->LogOfferShow(params, custom);
}

void InAppPurchasesAnalyticsService::LogPurchaseInit(const PurchaseAnalyticsParams& params,
                                                     const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IInAppPurchasesAnalytics>()) family->LogPurchaseInit(params, custom);
}

// params is taken by value because the number is written into it; the caller's object stays
// unnumbered.
void InAppPurchasesAnalyticsService::LogPurchaseSuccess(PurchaseAnalyticsParams params,
                                                        const AnalyticsEventCustomParameters* custom) {
    // Numbering starts at 1: a missing entry reads as 0, and a stored 4 makes this purchase number
    // 5. It is raised once per report, before the loop, so all families send the same number, and
    // it is used up even if their filters drop the event.
    const int number = Quorlane::Prefs().GetInt(SuccessCountKey, 0) + 1;
    Quorlane::Prefs().SetInt(SuccessCountKey, number);
    params.AssignIapNumber(number);
    for (auto& family : CollectFamilies<IInAppPurchasesAnalytics>()) family->LogPurchaseSuccess(params, custom);
}

void InAppPurchasesAnalyticsService::LogPurchaseError(const PurchaseAnalyticsParams& params,
                                                      const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IInAppPurchasesAnalytics>()) family->LogPurchaseError(params, custom);
}

// --- family base -------------------------------------------------------------------------------

AbstractInAppPurchasesAnalytics::AbstractInAppPurchasesAnalytics(std::shared_ptr<IAnalytics> service,
                                                                 std::optional<PurchasesAnalyticsConstants> constants)
    : _service(std::move(service)),
      _constants(constants.value_or(PurchasesAnalyticsConstants{})),
      _customBuffer(MakeProperties()) {}

// Without a filter everything passes. With one, a shared bit is enough, so a filter may combine
// several flags. Store and offer shows don't ask this method and are sent whatever the filter
// holds.
bool AbstractInAppPurchasesAnalytics::Passes(PurchaseEventsMask flag) const {
    return !_filter || (static_cast<int>(*_filter) & static_cast<int>(flag)) != 0;
}

void AbstractInAppPurchasesAnalytics::SendPurchaseEvent(const std::string& name, EventProperties properties,
                                                        const AnalyticsEventCustomParameters* custom) {
    // A family built without a service drops its events here, after the properties have been made.
    if (!_service) return;
    // Custom parameters are resolved per service name, so the same object can give different
    // services different values. Without custom parameters a null is passed on.
    EventProperties resolved = custom ? custom->ResolveFor(_service->ServiceName(), _customBuffer) : nullptr;
    _service->SendEvent(name, std::move(properties), resolved, false);
}

void AbstractInAppPurchasesAnalytics::AddFpsData(JsonObject& properties) const {
    // The check comes before the lookup because asking for the figures has a side effect: it
    // restarts the frame counters. Frames reported with a store show are therefore not reported
    // again with the next offer show.
    if (!ShouldSendFpsData()) return;
    if (auto performance = Quorlane::ServiceLocator().Resolve<IPerformanceAnalyticsService>())
        performance->AddPerformanceDataToEventProperties(properties);
}

// Common part of the offer, init, success and error events. A store show has only its trigger and
// doesn't come through here.
void AbstractInAppPurchasesAnalytics::AddBaseProperties(JsonObject& p, const PurchaseAnalyticsParams& params) const {
    const PurchasesAnalyticsConstants& c = _constants;
    AddText(p, c.ProductIdParameterName, params.ProductId);
    AddText(p, c.PlacementParameterName, params.Placement);
    AddText(p, c.CurrencyCodeParameterName, params.CurrencyCode);
    AddText(p, c.LocalizedPriceParameterName, params.LocalizedPrice);
    AddText(p, c.RealPriceParameterName, params.RealPrice);
    AddText(p, c.IapStoreParameterName, params.IapStore);
    AddText(p, c.NameParameterName, params.Name, true);
    AddText(p, c.CategoryParameterName, params.Category, true);
    AddText(p, c.ShowTriggerParameterName, params.ShowTrigger);
    AddText(p, c.ShowTypeParameterName, params.ShowType, true);
    if (params.Rewards) p.Set(c.RewardsParameterName, *params.Rewards);
    // The seconds are widened to the type the helper takes. An unset value stays unset instead of
    // turning into 0.
    DictionaryExtensions::AddIfNotEmptyOrMinusOne(
        p, c.TimeLeftParameterName,
        params.TimeLeftSeconds ? std::optional<long long>(*params.TimeLeftSeconds) : std::nullopt, true);
    // Tests whether a discount was set, not its size, so a discount of 0 is still sent.
    if (params.Discount) p.Set(c.DiscountParameterName, *params.Discount);
    if (params.IsSubscription != 0) p.Set(c.IsSubscription, params.IsSubscription);
    // The last argument makes the period optional for ordinary products and expected for
    // subscriptions. After WithSubscriptionInfo with no period, IsSubscription is 1 and the flag
    // is false; for a product that never had that call it is true.
    DictionaryExtensions::AddIfNotEmpty(
        p, c.SubscriptionExpirationPeriod,
        params.SubscriptionExpirePeriod ? std::optional<JsonValue>(*params.SubscriptionExpirePeriod) : std::nullopt,
        params.IsSubscription != 1);
}

void AbstractInAppPurchasesAnalytics::LogStoreShow(const std::string& showTrigger,
                                                   const AnalyticsEventCustomParameters* custom) {
    auto properties = MakeProperties({{_constants.ShowTriggerParameterName, showTrigger}});
    // Added after the trigger because existing keys win: the performance service keeps a value
    // already present and logs an error instead of overwriting it.
    AddFpsData(*properties);
    SendPurchaseEvent(_constants.StoreShowEventName, std::move(properties), custom);
}

void AbstractInAppPurchasesAnalytics::LogOfferShow(const PurchaseAnalyticsParams& params,
                                                   const AnalyticsEventCustomParameters* custom) {
    auto properties = MakeProperties();
    AddBaseProperties(*properties, params);
    AddFpsData(*properties);
    SendPurchaseEvent(_constants.OfferShowEventName, std::move(properties), custom);
}

void AbstractInAppPurchasesAnalytics::LogPurchaseInit(const PurchaseAnalyticsParams& params,
                                                      const AnalyticsEventCustomParameters* custom) {
    // Leaves before any properties are built, so a filtered event costs nothing more. The purchase
    // events carry no frame figures, and so leave the counters running for the next show event.
    if (!Passes(PurchaseEventsMask::Click)) return;
    auto properties = MakeProperties();
    AddBaseProperties(*properties, params);
    SendPurchaseEvent(_constants.PurchaseInitEventName, std::move(properties), custom);
}

void AbstractInAppPurchasesAnalytics::LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                                                         const AnalyticsEventCustomParameters* custom) {
    if (!Passes(PurchaseEventsMask::Success)) return;
    auto properties = MakeProperties();
    AddBaseProperties(*properties, params);
    AddText(*properties, _constants.TransactionIdParameterName, params.TransactionId);
    AddText(*properties, _constants.PurchaseTypeParameterName, params.PurchaseType);
    // The number is set by InAppPurchasesAnalyticsService::LogPurchaseSuccess. A caller that
    // reaches a family directly with unnumbered params passes an empty optional here.
    DictionaryExtensions::AddIfNotEmpty(*properties, _constants.IapNumberParameterName,
                                        params.IapNumber ? std::optional<JsonValue>(*params.IapNumber) : std::nullopt);
    SendPurchaseEvent(_constants.PurchaseSucceedEventName, std::move(properties), custom);
}

void AbstractInAppPurchasesAnalytics::LogPurchaseError(const PurchaseAnalyticsParams& params,
                                                       const AnalyticsEventCustomParameters* custom) {
    if (!Passes(PurchaseEventsMask::Failed)) return;
    auto properties = MakeProperties();
    AddBaseProperties(*properties, params);
    // Optional here, unlike in the success event, since a purchase can fail before it has a
    // transaction.
    AddText(*properties, _constants.TransactionIdParameterName, params.TransactionId, true);
    AddText(*properties, _constants.PurchaseTypeParameterName, params.PurchaseType);
    AddText(*properties, _constants.ErrorTextParameterName, params.ErrorMessage);
    SendPurchaseEvent(_constants.PurchaseErrorEventName, std::move(properties), custom);
}

// --- static entry ------------------------------------------------------------------------------

namespace {

// A weak pointer, so this cache doesn't keep the service alive after its owners let it go. The
// static sits inside the function and is built on first use, which avoids depending on
// initialization order between source files.
std::weak_ptr<IInAppPurchasesAnalyticsService>& KeptService() {
    static std::weak_ptr<IInAppPurchasesAnalyticsService> service;
    return service;
}

std::weak_ptr<IAnalyticsGlobalParametersRegistry>& KeptRegistry() {
    static std::weak_ptr<IAnalyticsGlobalParametersRegistry> registry;
    return registry;
}

// Kept only once found: a report before the module is installed is dropped, the next looks again.
std::shared_ptr<IInAppPurchasesAnalyticsService> Service() {
    // lock gives the caller a strong pointer, so the service can't be destroyed in the middle of a
    // report. Once the kept one has expired, the locator is asked again.
    if (auto kept = KeptService().lock()) return kept;
    auto service = Quorlane::ServiceLocator().Resolve<IInAppPurchasesAnalyticsService>();
    if (service) KeptService() = service;
    return service;
}

}  // namespace

// Forgets both cached pointers without destroying the objects. Needed when the locator gets new
// bindings while the old service still lives, as the cache would otherwise go on returning the old
// one.
void PurchaseEvents::Reset() {
    KeptService().reset();
    KeptRegistry().reset();
}

void PurchaseEvents::LogStoreShow(const std::string& showTrigger, const AnalyticsEventCustomParameters* custom) {
    if (auto s = Service()) s->LogStoreShow(showTrigger, custom);
}

void PurchaseEvents::LogOfferShow(const PurchaseAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) {
    if (auto s = Service()) s->LogOfferShow(params, custom);
}

void PurchaseEvents::LogPurchaseInit(const PurchaseAnalyticsParams& params,
                                     const AnalyticsEventCustomParameters* custom) {
    if (auto s = Service()) s->LogPurchaseInit(params, custom);
}

void PurchaseEvents::LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                                        const AnalyticsEventCustomParameters* custom) {
    if (auto s = Service()) s->LogPurchaseSuccess(params, custom);
}

void PurchaseEvents::LogPurchaseError(const PurchaseAnalyticsParams& params,
                                      const AnalyticsEventCustomParameters* custom) {
    if (auto s = Service()) s->LogPurchaseError(params, custom);
}

// Bypasses the purchase service and its families: the total becomes a global parameter, not an
// event. The value is passed on as given, so the caller must supply the full sum and not the
// latest payment.
void PurchaseEvents::SetPaidTotal(float value) {
    auto registry = KeptRegistry().lock();
    if (!registry) {
        registry = Quorlane::ServiceLocator().Resolve<IAnalyticsGlobalParametersRegistry>();
        // With no registry the value is dropped and not kept for later, so the caller has to set
        // it again once one is bound.
        if (!registry) return;
        KeptRegistry() = registry;
    }
    registry->Set("paid_total", value, AnalyticsServicesMask::Minimal);
}

}  // namespace sdk
