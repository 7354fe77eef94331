/*
 * Records SDK calls in one process-wide State and lets tests play the SDK's answers back. Both
 * AppsFlyer and AppsFlyerPurchaseConnector write to that State, which is read through Record().
 * Answers travel two ways: conversion data and store links go to the callback object given to
 * initSDK, while deep links and start responses go to event subscribers. Cross-promotion calls are
 * packed as length-prefixed text into a bounded store and unpacked on reading. State has no lock,
 * so it must not be used from several threads at once.
 */
#include "sdk/providers/appsflyer/desktop/AppsFlyerSdk.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace sdk {

namespace {

// A kept call's text: each piece as its length, then its bytes.
constexpr std::size_t LengthBytes = sizeof(std::uint32_t);

// Must count exactly what Put writes: "abc" takes 4 + 3 = 7 bytes.
std::size_t Encoded(const std::string& piece) {
    return LengthBytes + piece.size();
}

// Returns the position after the piece so calls can be chained. The caller must have reserved
// Encoded(piece) bytes.
char* Put(char* out, const std::string& piece) {
    const auto length = static_cast<std::uint32_t>(piece.size());
    std::memcpy(out, &length, LengthBytes);
    return std::copy(piece.begin(), piece.end(), out + LengthBytes);
}

// Moves in past the piece, so pieces must be taken in the order they were put. The length is read
// with memcpy because it may lie at an unaligned address.
std::string Take(const char*& in) {
    std::uint32_t length = 0;
    std::memcpy(&length, in, LengthBytes);
    std::string piece(in + LengthBytes, length);
    in += LengthBytes + length;
    return piece;
}

}  // namespace

AppsFlyerSdkRecord::KeptCrossPromos::KeptCrossPromos(std::size_t keptCalls, std::size_t keptText)
    : _kept(keptCalls, keptText) {}

// The full size is worked out before reserving, so that one reservation holds the whole call. App
// id "123", campaign "ab" and one pair k=v need 7 + 6 + 5 + 5 = 23 bytes, with Pairs 1.
void AppsFlyerSdkRecord::KeptCrossPromos::Add(const std::string& appId, const std::string& campaign,
                                              const std::map<std::string, std::string>& parameters) {
    Slot slot;
    slot.Pairs = parameters.size();
    slot.Size = Encoded(appId) + Encoded(campaign);
    for (const auto& [key, value] : parameters) slot.Size += Encoded(key) + Encoded(value);
    if (_kept.Full()) _kept.DropOldest();
    slot.Offset = _kept.Reserve(slot.Size);
    char* out = _kept.Writable(slot);
    out = Put(out, appId);
    out = Put(out, campaign);
    for (const auto& [key, value] : parameters) out = Put(Put(out, key), value);
    // Kept once its text is written; the total then grows by one and isn't lowered when old calls
    // are dropped.
    _kept.Keep(slot);
    ++_total;
}

// age must be below size(); back() therefore needs at least one kept call, as its Count() - 1
// would wrap at zero.
AppsFlyerSdkRecord::CrossPromo AppsFlyerSdkRecord::KeptCrossPromos::operator[](std::size_t age) const {
    const Slot& slot = _kept.At(age);
    const char* in = _kept.Text(slot);
    CrossPromo call;
    call.appId = Take(in);
    call.campaign = Take(in);
    for (std::size_t pair = 0; pair < slot.Pairs; ++pair) {
        // Taken in its own statement: the evaluation order of function arguments is unspecified,
        // so two Take calls inside emplace could swap key and value.
        std::string key = Take(in);
        call.parameters.emplace(std::move(key), Take(in));
    }
    return call;
}

namespace {

struct State {
    AppsFlyerSdkRecord record;
    // Not owned; a callback object must be cleared through ForgetCallbackObject before it dies.
    IAppsFlyerConversionData* callbacks = nullptr;
    IAppsFlyerPurchaseRevenueDataSource* connectorCallbacks = nullptr;
    std::string id;
    Event<const AppsFlyerRequestEventArgs&> requestResponse;
    Event<const DeepLinkEventsArgs&> deepLinkReceived;
};

// Never destroyed: listeners unsubscribe from it during static destruction.
State& S() {
    static State* state = new State;
    return *state;
}

}  // namespace

void AppsFlyer::setIsDebug(bool debug) {
    S().record.debug = debug;
    engine::Log::Debug("[AppsFlyer desktop] setIsDebug {}", debug);
}

void AppsFlyer::initSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* callbacks) {
    State& s = S();
    s.record.devKey = devKey;
    s.record.appId = appId;
    // Repeated calls are counted, while key, id and callback object are those of the latest.
    ++s.record.initCalls;
    s.callbacks = callbacks;
    // The key is a secret: only whether one was given.
    engine::Log::Debug("[AppsFlyer desktop] initSDK (dev key {}, app id '{}')", devKey.empty() ? "empty" : "set",
                       appId);
}

// Just counted: no start response follows until RespondToStart is called.
void AppsFlyer::startSDK() {
    ++S().record.startCalls;
    engine::Log::Debug("[AppsFlyer desktop] startSDK");
}

void AppsFlyer::sendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    S().record.events.push_back({name, values});
    engine::Log::Debug("[AppsFlyer desktop] sendEvent {} ({} values)", name, values.size());
}

// Empty until SetAppsFlyerId is called.
std::string AppsFlyer::getAppsFlyerId() {
    return S().id;
}

void AppsFlyer::logAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediationNetwork,
                             const std::string& currency, double revenue,
                             const std::map<std::string, std::string>* additional) {
    // A null map is recorded as an empty one, so the record can't tell the two apart.
    S().record.adRevenues.push_back({monetizationNetwork, mediationNetwork, currency, revenue,
                                     additional ? *additional : decltype(AppsFlyerSdkRecord::AdRevenue::additional){}});
    engine::Log::Debug("[AppsFlyer desktop] logAdRevenue {} {} {}", monetizationNetwork, revenue, currency);
}

void AppsFlyer::enableTCFDataCollection(bool enable) {
    S().record.tcfDataCollection = enable;
    engine::Log::Debug("[AppsFlyer desktop] enableTCFDataCollection {}", enable);
}

void AppsFlyer::setConsentData(bool subjectToGdpr, std::optional<bool> dataUsage,
                               std::optional<bool> adsPersonalization, std::optional<bool> adStorage) {
    // Replaces the previous consent; an unanswered choice stays nullopt, distinct from false.
    S().record.consent = AppsFlyerSdkRecord::ConsentData{subjectToGdpr, dataUsage, adsPersonalization, adStorage};
    engine::Log::Debug("[AppsFlyer desktop] setConsentData subjectToGdpr {}", subjectToGdpr);
}

void AppsFlyer::validateAndSendInAppPurchase(const AFPurchaseDetailsAndroid& details,
                                             const std::map<std::string, std::string>& additional,
                                             IAppsFlyerValidateReceipt* callbacks) {
    // Whether a callback object was given is kept, not the object; it isn't called, so no receipt
    // result arrives.
    S().record.purchases.push_back({details, additional, callbacks != nullptr});
    engine::Log::Debug("[AppsFlyer desktop] validateAndSendInAppPurchase {}", details.productId);
}

void AppsFlyer::recordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                             const std::map<std::string, std::string>& parameters) {
    S().record.impressions.Add(appId, campaign, parameters);
    engine::Log::Debug("[AppsFlyer desktop] recordCrossPromoteImpression {} {}", appId, campaign);
}

// The callback argument is ignored; tests produce a link through DeliverStoreLink.
void AppsFlyer::attributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                      const std::map<std::string, std::string>& parameters, IAppsFlyerUserInvite*) {
    S().record.storeOpens.Add(appId, campaign, parameters);
    engine::Log::Debug("[AppsFlyer desktop] attributeAndOpenStore {} {}", appId, campaign);
}

Event<const AppsFlyerRequestEventArgs&>& AppsFlyer::OnRequestResponse() {
    return S().requestResponse;
}

Event<const DeepLinkEventsArgs&>& AppsFlyer::OnDeepLinkReceived() {
    return S().deepLinkReceived;
}

const AppsFlyerSdkRecord& AppsFlyer::Record() {
    return S().record;
}

IAppsFlyerConversionData* AppsFlyer::CallbackObject() {
    return S().callbacks;
}

void AppsFlyer::ForgetCallbackObject(const void* object) {
    State& s = S();
    // The cast to const void* gives the start of the complete object. With multiple inheritance an
    // interface pointer can differ from the address the owner passes as this, so comparing the two
    // directly could miss.
    if (s.callbacks && dynamic_cast<const void*>(s.callbacks) == object) s.callbacks = nullptr;
    if (s.connectorCallbacks && dynamic_cast<const void*>(s.connectorCallbacks) == object)
        s.connectorCallbacks = nullptr;
}

void AppsFlyer::SetAppsFlyerId(std::string id) {
    S().id = std::move(id);
}

void AppsFlyer::DeliverConversionData(const std::string& json) {
    if (auto* callbacks = S().callbacks) callbacks->onConversionDataSuccess(json);
}

void AppsFlyer::DeliverConversionDataFailure(const std::string& error) {
    if (auto* callbacks = S().callbacks) callbacks->onConversionDataFail(error);
}

void AppsFlyer::DeliverStoreLink(const std::string& link) {
    // A cross-cast: the conversion-data object gets the link if it also implements the invite
    // interface; otherwise, or with no object, nothing happens.
    if (auto* invite = dynamic_cast<IAppsFlyerUserInvite*>(S().callbacks)) invite->onOpenStoreLinkGenerated(link);
}

void AppsFlyer::DeliverDeepLink(const DeepLinkEventsArgs& args) {
    S().deepLinkReceived.Invoke(args);
}

void AppsFlyer::RespondToStart(int statusCode, const std::string& errorDescription) {
    S().requestResponse.Invoke(AppsFlyerRequestEventArgs{statusCode, errorDescription});
}

// Drops event subscribers as well, so listeners that outlive a test must subscribe again.
void AppsFlyer::ResetForTests() {
    State& s = S();
    s.record = {};
    s.callbacks = nullptr;
    s.connectorCallbacks = nullptr;
    s.id.clear();
    s.requestResponse.Clear();
    s.deepLinkReceived.Clear();
}

void AppsFlyerPurchaseConnector::init(IAppsFlyerPurchaseRevenueDataSource* callbacks, Store) {
    State& s = S();
    ++s.record.connectorInits;
    s.connectorCallbacks = callbacks;
    // Describes the object given at init; ForgetCallbackObject later clears the pointer but leaves
    // this flag.
    s.record.connectorWithCallbackObject = callbacks != nullptr;
    engine::Log::Debug("[AppsFlyer desktop] purchase connector init");
}

void AppsFlyerPurchaseConnector::setIsSandbox(bool sandbox) {
    S().record.connectorSandbox = sandbox;
}

void AppsFlyerPurchaseConnector::setAutoLogPurchaseRevenue(const std::vector<AutoLogPurchaseRevenueOptions>& options) {
    S().record.autoLogged = options;
}

void AppsFlyerPurchaseConnector::setPurchaseRevenueValidationListeners(bool enable) {
    S().record.connectorValidationCallbacks = enable;
}

// Just sets a flag: the order of init, build and start isn't checked here.
void AppsFlyerPurchaseConnector::build() {
    S().record.connectorBuilt = true;
}

void AppsFlyerPurchaseConnector::startObservingTransactions() {
    S().record.connectorObserving = true;
    engine::Log::Debug("[AppsFlyer desktop] purchase connector observing transactions");
}

IAppsFlyerPurchaseRevenueDataSource* AppsFlyerPurchaseConnector::CallbackObject() {
    return S().connectorCallbacks;
}

}  // namespace sdk
