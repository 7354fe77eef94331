/*
 * Reports purchase revenue to the attribution SDK by one of two routes, picked by the
 * purchase-connector switch. With it on, Configure binds a module whose Init builds the connector
 * and whose Start sets it observing; validation answers come back through a listener component and
 * go out as two static events. With it off, LogPurchaseSuccess sends the purchase itself. Both
 * routes read the same switch, so a purchase is not reported twice.
 */
#include "sdk/providers/appsflyer/AppsFlyerPurchases.h"

#include "sdk/providers/appsflyer/AppsFlyerListener.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"

#include "sdk/analytics/AnalyticsEventPropertiesEnricher.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"

#include "engine/core/GameObject.h"
#include "engine/platform/BuildFlags.h"

namespace sdk {

namespace {

struct State {
    Event<const std::string&> validationInfo, validationError;
};

// Never destroyed, like the module's other hubs.
State& S() {
    static State* state = new State;
    return *state;
}

}  // namespace

Event<const std::string&>& AppsFlyerPurchaseConnectorEvents::DidReceivePurchaseRevenueValidationInfo() {
    return S().validationInfo;
}

Event<const std::string&>& AppsFlyerPurchaseConnectorEvents::DidReceivePurchaseRevenueError() {
    return S().validationError;
}

void AppsFlyerPurchaseConnectorEvents::OnValidationInfo(const std::string& info) {
    // Differs from OnValidationError, which logs and forwards an empty text.
    if (info.empty()) return;
    Quorlane::Logger().LogInfo("AppsFlyerPurchaseConnectorEvents: didReceivePurchaseRevenueValidationInfo: " + info);
    S().validationInfo.Invoke(info);
}

void AppsFlyerPurchaseConnectorEvents::OnValidationError(const std::string& error) {
    Quorlane::Logger().LogInfo("AppsFlyerPurchaseConnectorEvents: didReceivePurchaseRevenueError: " + error);
    S().validationError.Invoke(error);
}

void AppsFlyerPurchaseConnectorEvents::ResetForTests() {
    S().validationInfo.Clear();
    S().validationError.Clear();
}

// The SDK side keeps a raw pointer to this component, so it is cleared here; otherwise
// CallbackObject() would return a dangling one once the scene object is gone.
PurchaseConnectorListener::~PurchaseConnectorListener() {
    AppsFlyer::ForgetCallbackObject(this);
}

void PurchaseConnectorListener::didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) {
    AppsFlyerPurchaseConnectorEvents::OnValidationInfo(validationInfo);
}

void PurchaseConnectorListener::didReceivePurchaseRevenueError(const std::string& error) {
    AppsFlyerPurchaseConnectorEvents::OnValidationError(error);
}

// Needs SetAppsFlyerListener first, since the callback component is added to the listener's own
// game object. Without a listener or component an error is logged and the connector is still
// built, with null callbacks.
void AppsFlyerPurchaseConnectorModule::Init() {
    Quorlane::Logger().LogInfo("AppsFlyer.PurchaseConnector Init.");
    PurchaseConnectorListener* callbacks = nullptr;
    engine::Component* component = Listener() ? Listener()->Component() : nullptr;
    if (component)
        callbacks = &component->GetGameObject().AddComponent<PurchaseConnectorListener>();
    else
        Quorlane::Logger().LogError(
            "AppsFlyer.PurchaseConnector: the AppsFlyer listener must exist with a valid component");
    AppsFlyerPurchaseConnector::init(callbacks, Store::GOOGLE);
    // The options are set between init and build, the order the connector's builder expects.
    AppsFlyerPurchaseConnector::setIsSandbox(engine::BuildFlags::IsDevelopmentBuild());
    AppsFlyerPurchaseConnector::setAutoLogPurchaseRevenue(
        {AutoLogPurchaseRevenueOptions::AutoRenewableSubscriptions, AutoLogPurchaseRevenueOptions::InAppPurchases});
    AppsFlyerPurchaseConnector::setPurchaseRevenueValidationListeners(true);
    AppsFlyerPurchaseConnector::build();
}

void AppsFlyerPurchaseConnectorModule::Start() {
    Quorlane::Logger().LogInfo("AppsFlyer.PurchaseConnector Start.");
    AppsFlyerPurchaseConnector::startObservingTransactions();
}

// The switch is read here once but in LogPurchaseSuccess on each call, so it must be settled
// before this runs: turned on later, purchases would be skipped with no connector module bound.
void AppsFlyerPurchaseConnectorConfiguration::Configure() {
    if (!AppsFlyerSettings::Instance().IsPurchaseConnectorEnabled()) return;
    auto& locator = Quorlane::ServiceLocator();
    auto module = std::make_shared<AppsFlyerPurchaseConnectorModule>();
    // One instance goes into both bindings, so the concrete type and the sub-module list refer to
    // the same object.
    locator.Bind<AppsFlyerPurchaseConnectorModule>().FromInstance(module);
    locator.Bind<IAppsFlyerModule>().AddInstance(module);
}

void AppsFlyerInAppPurchasesAnalytics::LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                                                          const AnalyticsEventCustomParameters* custom) {
    const std::string_view service = AppsFlyerConstants::ServiceName;
    if (AppsFlyerSettings::Instance().IsPurchaseConnectorEnabled()) {
        Quorlane::Logger().LogEvent(service,
                                    "Event af_purchase (productId: " + params.ProductId +
                                        ") is skipped due to AppsFlyer.PurchaseConnector being enabled",
                                    std::string_view{});
        return;
    }
    const auto enriched = AnalyticsEventPropertiesEnricher::Enrich(service, MakeProperties(), custom);
    // When the properties can't be turned into a string map, the purchase is still sent, with an
    // empty map.
    const auto additional =
        AnalyticsEventPropertiesEnricher::ToStringMap(enriched).value_or(std::map<std::string, std::string>{});
    AFPurchaseDetailsAndroid details;
    // Exact match: "Subscription" gives Subscription, while another text, such as "Consumable" or
    // an empty one, gives OneTimePurchase.
    details.purchaseType =
        params.ProductType == "Subscription" ? AFPurchaseType::Subscription : AFPurchaseType::OneTimePurchase;
    details.purchaseToken = params.TransactionId;
    details.productId = params.ProductId;
    // Resolved on the first purchase sent from here and kept; a null result is tried again next
    // time.
    if (!_listener) _listener = Quorlane::ServiceLocator().Resolve<IAppsFlyerListener>();
    engine::Component* component = _listener ? _listener->Component() : nullptr;
    // The cast yields null when the component is absent or does not implement the receipt
    // interface; the call is made either way.
    AppsFlyer::validateAndSendInAppPurchase(details, additional, dynamic_cast<IAppsFlyerValidateReceipt*>(component));
    Quorlane::Logger().LogEvent(service, "af_purchase (productId: " + params.ProductId + ")", std::string_view{});
}

}  // namespace sdk
