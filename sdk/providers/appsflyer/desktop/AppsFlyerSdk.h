#pragma once
// Our desktop stand-in for the attribution SDK and its purchase connector, which exist only on
// the device. Nothing leaves the machine: every call is kept (tests read it) and logged at Debug;
// cross-promotion calls, which come all session long, only the most recent ones, in storage made
// once and reused.
// No conversion data, deep link or start response arrives on its own; tests hand them in. The
// developer key is kept but never logged.

#include "sdk/core/json/JsonValue.h"
#include "sdk/core/utils/Event.h"
#include "sdk/core/utils/KeptCallText.h"

#include "engine/text/EnumNames.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// What the SDK calls back on the object handed to its initialisation.
class IAppsFlyerConversionData {
public:
    virtual ~IAppsFlyerConversionData() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class IAppsFlyerValidateReceipt {
public:
    virtual ~IAppsFlyerValidateReceipt() = default;
    virtual void didFinishValidateReceipt(const std::string& result) = 0;
    virtual void didFinishValidateReceiptWithError(const std::string& error) = 0;
};

class IAppsFlyerUserInvite {
public:
    virtual ~IAppsFlyerUserInvite() = default;
    virtual void onInviteLinkGenerated(const std::string& link) = 0;
    virtual void onInviteLinkGeneratedFailure(const std::string& error) = 0;
    virtual void onOpenStoreLinkGenerated(const std::string& link) = 0;
};

class IAppsFlyerPurchaseRevenueDataSource {
public:
    virtual ~IAppsFlyerPurchaseRevenueDataSource() = default;
    virtual void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) = 0;
    virtual void didReceivePurchaseRevenueError(const std::string& error) = 0;
};

enum class DeepLinkStatus { FOUND = 0, NOT_FOUND = 1, ERROR = 2 };
enum class DeepLinkError { TIMEOUT = 0, NETWORK = 1, HTTP_STATUS_CODE = 2, UNEXPECTED = 3 };

// The SDK's deep-link callback arguments.
struct DeepLinkEventsArgs {
    DeepLinkStatus status = DeepLinkStatus::NOT_FOUND;
    DeepLinkError error = DeepLinkError::UNEXPECTED;
    JsonObject deepLink;
    bool deferred = false;
    bool isDeferred() const { return deferred; }
};

// The SDK's start-request answer.
struct AppsFlyerRequestEventArgs {
    int statusCode = 0;
    std::string errorDescription;
};

enum class MediationNetwork { GoogleAdMob = 1, IronSource = 2, ApplovinMax = 3, Custom = 10 };
enum class AFPurchaseType { Subscription = 0, OneTimePurchase = 1 };
enum class AutoLogPurchaseRevenueOptions { Disabled = 0, AutoRenewableSubscriptions = 1, InAppPurchases = 2 };
enum class Store { GOOGLE = 0 };

struct AFPurchaseDetailsAndroid {
    AFPurchaseType purchaseType = AFPurchaseType::OneTimePurchase;
    std::string purchaseToken;
    std::string productId;
};

// Everything the stand-in was asked, for tests.
struct AppsFlyerSdkRecord {
    struct InAppEvent {
        std::string name;
        std::map<std::string, std::string> values;
    };
    struct AdRevenue {
        std::string monetizationNetwork;
        MediationNetwork mediationNetwork = MediationNetwork::Custom;
        std::string currency;
        double revenue = 0.0;
        std::map<std::string, std::string> additional;
    };
    struct ConsentData {
        bool subjectToGdpr = false;
        std::optional<bool> dataUsage, adsPersonalization, adStorage;
    };
    struct Purchase {
        AFPurchaseDetailsAndroid details;
        std::map<std::string, std::string> additional;
        bool withCallbackObject = false;
    };
    struct CrossPromo {
        std::string appId;
        std::string campaign;
        std::map<std::string, std::string> parameters;
        bool operator==(const CrossPromo&) const = default;
    };
    // The most recent cross-promotion calls, oldest first. Their text lies in one buffer made
    // once; when it or the record count is full, the oldest calls go first, so a call allocates
    // nothing. Reading gives copies.
    class KeptCrossPromos {
    public:
        static constexpr std::size_t KeptCalls = 256;
        static constexpr std::size_t KeptText = 64 * 1024;

        explicit KeptCrossPromos(std::size_t keptCalls = KeptCalls, std::size_t keptText = KeptText);

        void Add(const std::string& appId, const std::string& campaign,
                 const std::map<std::string, std::string>& parameters);
        std::size_t size() const { return _kept.Count(); }
        bool empty() const { return _kept.Count() == 0; }
        // Age 0 is the oldest kept call.
        CrossPromo operator[](std::size_t age) const;
        CrossPromo back() const { return (*this)[_kept.Count() - 1]; }
        // Every call made, the dropped ones too.
        std::uint64_t Total() const { return _total; }

    private:
        struct Slot {
            std::size_t Offset = 0;
            std::size_t Size = 0;
            std::size_t Pairs = 0;
        };
        KeptCallText<Slot> _kept;
        std::uint64_t _total = 0;
    };

    bool debug = false;
    std::string devKey;
    std::string appId;
    int initCalls = 0;
    int startCalls = 0;
    bool tcfDataCollection = false;
    std::optional<ConsentData> consent;
    std::vector<InAppEvent> events;
    std::vector<AdRevenue> adRevenues;
    std::vector<Purchase> purchases;
    KeptCrossPromos impressions;
    KeptCrossPromos storeOpens;
    // Purchase connector
    int connectorInits = 0;
    bool connectorSandbox = false;
    std::vector<AutoLogPurchaseRevenueOptions> autoLogged;
    bool connectorValidationCallbacks = false;
    bool connectorBuilt = false;
    bool connectorObserving = false;
    bool connectorWithCallbackObject = false;
};

class AppsFlyer {
public:
    static void setIsDebug(bool debug);
    static void initSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* callbacks);
    static void startSDK();
    static void sendEvent(const std::string& name, const std::map<std::string, std::string>& values);
    static std::string getAppsFlyerId();
    static void logAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediationNetwork,
                             const std::string& currency, double revenue,
                             const std::map<std::string, std::string>* additional);
    static void enableTCFDataCollection(bool enable);
    static void setConsentData(bool subjectToGdpr, std::optional<bool> dataUsage,
                               std::optional<bool> adsPersonalization, std::optional<bool> adStorage);
    static void validateAndSendInAppPurchase(const AFPurchaseDetailsAndroid& details,
                                             const std::map<std::string, std::string>& additional,
                                             IAppsFlyerValidateReceipt* callbacks);
    static void recordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                             const std::map<std::string, std::string>& parameters);
    static void attributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                      const std::map<std::string, std::string>& parameters,
                                      IAppsFlyerUserInvite* callbacks);

    // The SDK's static events.
    static Event<const AppsFlyerRequestEventArgs&>& OnRequestResponse();
    static Event<const DeepLinkEventsArgs&>& OnDeepLinkReceived();

    // --- Stand-in only: what tests hand in and read.
    static const AppsFlyerSdkRecord& Record();
    static IAppsFlyerConversionData* CallbackObject();
    // A callback object that goes away is dropped (the SDK holds it weakly).
    static void ForgetCallbackObject(const void* object);
    static void SetAppsFlyerId(std::string id);
    // To the initialised callback object (nothing before initSDK).
    static void DeliverConversionData(const std::string& json);
    static void DeliverConversionDataFailure(const std::string& error);
    static void DeliverStoreLink(const std::string& link);
    static void DeliverDeepLink(const DeepLinkEventsArgs& args);
    static void RespondToStart(int statusCode, const std::string& errorDescription);
    // Forgets every call, handler and id.
    static void ResetForTests();
};

// The purchase connector.
class AppsFlyerPurchaseConnector {
public:
    static void init(IAppsFlyerPurchaseRevenueDataSource* callbacks, Store store);
    static void setIsSandbox(bool sandbox);
    static void setAutoLogPurchaseRevenue(const std::vector<AutoLogPurchaseRevenueOptions>& options);
    static void setPurchaseRevenueValidationListeners(bool enable);
    static void build();
    static void startObservingTransactions();
    // Stand-in only.
    static IAppsFlyerPurchaseRevenueDataSource* CallbackObject();
};

}  // namespace sdk

template <>
struct engine::EnumNames<sdk::DeepLinkStatus> {
    using E = sdk::DeepLinkStatus;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::FOUND, "FOUND"}, {E::NOT_FOUND, "NOT_FOUND"}, {E::ERROR, "ERROR"}};
};

template <>
struct engine::EnumNames<sdk::DeepLinkError> {
    using E = sdk::DeepLinkError;
    static constexpr engine::EnumEntry<E> Entries[] = {{E::TIMEOUT, "TIMEOUT"},
                                                       {E::NETWORK, "NETWORK"},
                                                       {E::HTTP_STATUS_CODE, "HTTP_STATUS_CODE"},
                                                       {E::UNEXPECTED, "UNEXPECTED"}};
};
