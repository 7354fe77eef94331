/*
 * Records analytics at the very end of the SDK's real pipeline, so a test checks what would have
 * left the device. The feature families build events and pass them to the recording service, whose
 * SendEventToService stores them in sent instead of transmitting. InstallRecordingProvider creates
 * that service and binds it with the common families; InstallRecordingFamilies then adds the
 * gameplay, purchase, user and A/B families over the same service. The second helper needs the
 * game-events feature service to be bound already. A/B calls bypass the service and are kept in
 * their own family object.
 */
#pragma once
// A recording analytics provider for SDK tests: a real pipeline (AbstractAnalyticsService) whose
// transmission only records what arrives, on which thread, and the family objects of every
// feature over it, registered the way provider installers do (AddInstance in the SDK locator).

#include "sdk/analytics/AbTestsAnalytics.h"
#include "sdk/analytics/AbstractAnalyticsService.h"
#include "sdk/analytics/ApplicationHealthAnalytics.h"
#include "sdk/analytics/EconomicsAnalytics.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "sdk/analytics/RateUsAnalytics.h"
#include "sdk/analytics/RemoteConfigAnalytics.h"
#include "sdk/analytics/ServiceResponseAnalytics.h"
#include "sdk/analytics/TutorialAnalytics.h"
#include "sdk/analytics/UserAnalytics.h"

#include "sdk/core/Quorlane.h"

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sdk::testing {

// The handle and the copy are kept side by side on purpose: if the map is changed after sending,
// the handle shows the change while properties still shows what was sent.
struct SentEvent {
    std::string name;
    EventProperties handle;  // the very map object the pipeline handed over
    JsonObject properties;   // its content at the moment of sending (empty for none)
    // Tells an event sent with a null handle from one sent with an empty map, since properties is
    // empty in both cases.
    bool hadProperties = false;
    std::thread::id thread;
};

class RecordingAnalyticsService final : public AbstractAnalyticsService {
public:
    // The locator is optional; InstallRecordingProvider leaves it null and passes the name alone.
    explicit RecordingAnalyticsService(std::string_view name, IServiceLocator* locator = nullptr)
        : AbstractAnalyticsService(name, locator) {}

    // Answers the start-up as a provider's outside SDK would.
    void Report(InitializationStatus status) { InvokeOnServiceInitialized(status); }
    // The base start-up runs first, then the call is counted, then success is reported, so a
    // handler of that report already sees the raised count. With answerOnInitialize off the
    // provider stays unanswered until the test calls Report, which is how a slow or failing start
    // is played.
    void Initialize(bool tracking) override {
        AbstractAnalyticsService::Initialize(tracking);
        ++initializeCalls;
        if (answerOnInitialize) Report(InitializationStatus::Success);
    }

    // Names in sending order with repeats kept, so a test can compare the whole sequence at once.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : sent) names.push_back(e.name);
        return names;
    }
    // Returns the first event of that name, or null when there is none. The pointer leads into the
    // sent vector, so it must not be used after another event is recorded, which may move the
    // elements.
    const SentEvent* Find(const std::string& name) const {
        for (const auto& e : sent)
            if (e.name == name) return &e;
        return nullptr;
    }

    std::vector<SentEvent> sent;
    // Counts Initialize calls only; a status given straight through Report leaves it unchanged.
    int initializeCalls = 0;
    bool answerOnInitialize = true;

protected:
    // The content is copied here, before the sender can touch the map again, and a null handle
    // becomes an empty object instead of being dereferenced. The thread id is that of the caller,
    // so a test can check which thread the pipeline transmits on. The last flag is not recorded.
    void SendEventToService(const std::string& eventName, const EventProperties& properties, bool) override {
        sent.push_back({eventName, properties, properties ? *properties : JsonObject{}, properties != nullptr,
                        std::this_thread::get_id()});
    }
};

// Like the other empty subclasses below, it only inherits constructors and overrides nothing, so
// the events a test sees are built by the SDK's own base class.
class RecordingEconomicsAnalytics final : public AbstractEconomicsAnalytics {
public:
    using AbstractEconomicsAnalytics::AbstractEconomicsAnalytics;
};
class RecordingTutorialAnalytics final : public CommonTutorialAnalytics {
public:
    using CommonTutorialAnalytics::CommonTutorialAnalytics;
};
class RecordingRateUsAnalytics final : public CommonRateUsAnalytics {
public:
    using CommonRateUsAnalytics::CommonRateUsAnalytics;
};
class RecordingRemoteConfigAnalytics final : public AbstractRemoteConfigAnalytics {
public:
    using AbstractRemoteConfigAnalytics::AbstractRemoteConfigAnalytics;
};
class RecordingServiceResponseAnalytics final : public AbstractServicesResponseAnalytics {
public:
    using AbstractServicesResponseAnalytics::AbstractServicesResponseAnalytics;
};
class RecordingHealthAnalytics final : public AbstractApplicationHealthAnalytics {
public:
    using AbstractApplicationHealthAnalytics::AbstractApplicationHealthAnalytics;
    // Forwards the base's verbosity so that a test can read the level directly.
    AnrCheckerAnalyticsVerbosityLevel Level() const { return Verbosity(); }
};

class RecordingGameEventsAnalytics final : public DeepGameEventsAnalytics {
public:
    // The feature service is resolved from the locator while the base is being constructed, so
    // IGameEventsAnalyticsService must be bound before this object is created. Without settings
    // the base receives an empty optional.
    RecordingGameEventsAnalytics(std::shared_ptr<IAnalytics> service,
                                 std::optional<EventsSequenceLogicSettings> settings = std::nullopt)
        : DeepGameEventsAnalytics(Quorlane::ServiceLocator().Resolve<IGameEventsAnalyticsService>(), std::move(service),
                                  "RecordingGameEventsAnalytics", std::move(settings)) {}
};
// Level complete and fail only, as the attribution and Firebase families.
class RecordingCoreProgressionAnalytics final : public CoreProgressionAnalytics {
public:
    // Has the same precondition as the deep family above: the feature service must be bound first.
    // The install helpers do not create this one, so a test that wants the narrower family builds
    // it itself.
    explicit RecordingCoreProgressionAnalytics(std::shared_ptr<IAnalytics> service)
        : CoreProgressionAnalytics(Quorlane::ServiceLocator().Resolve<IGameEventsAnalyticsService>(),
                                   std::move(service), "RecordingCoreProgressionAnalytics") {}
};
class RecordingPurchaseAnalytics final : public AbstractInAppPurchasesAnalytics {
public:
    using AbstractInAppPurchasesAnalytics::AbstractInAppPurchasesAnalytics;
};
class RecordingUserAnalytics final : public AbstractUserAnalytics {
public:
    using AbstractUserAnalytics::AbstractUserAnalytics;
};
// Unlike the empty families, it has to supply the two id senders and the key prefix; both senders
// go through Report, which drops an unchanged id.
class RecordingUserIdAnalytics final : public AbstractUserIdAnalytics {
public:
    using AbstractUserIdAnalytics::AbstractUserIdAnalytics;
    void SendAppsFlyerID(const std::string& id) override { Report("appsflyer_id", id, "AppsFlyerID"); }
    void SendFirebaseID(const std::string& id) override { Report("firebase_id", id, "FirebaseID"); }
    // Gives a test the bare change check, with no event sent.
    DataStatus Check(const std::string& id, const std::string& key) { return CheckDataForChanges(id, key); }
    // Can be changed by a test, because SaveKeyPrefix reads it on each call.
    std::string prefix = "Recording";

protected:
    std::string SaveKeyPrefix() const override { return prefix; }

private:
    void Report(const std::string& event, const std::string& id, const std::string& key) {
        // The check comes first and its answer decides the sending. SendFirebaseID("abc") checks
        // "abc" under the key FirebaseID and, unless the status is NoChanges, sends firebase_id
        // with id set to "abc".
        const DataStatus status = CheckDataForChanges(id, key);
        if (status != DataStatus::NoChanges) Send(event, MakeProperties({{"id", id}}), nullptr);
    }
};
class RecordingConversionAnalytics final : public AbstractConversionAnalytics {
public:
    using AbstractConversionAnalytics::AbstractConversionAnalytics;
};
// The mediation and cross-promo families from here on are not created by either install helper; a
// test that needs one constructs and binds it.
class RecordingInterstitialAnalytics final : public AbstractMediationInterstitialAdsAnalyticsWithCounters {
public:
    using AbstractMediationInterstitialAdsAnalyticsWithCounters::AbstractMediationInterstitialAdsAnalyticsWithCounters;
};
class RecordingRewardedAnalytics final : public AbstractMediationRewardedAdsAnalyticsWithCounters {
public:
    using AbstractMediationRewardedAdsAnalyticsWithCounters::AbstractMediationRewardedAdsAnalyticsWithCounters;
};
class RecordingBannerAnalytics final : public AbstractMediationBannerAdsAnalyticsWithCounters {
public:
    using AbstractMediationBannerAdsAnalyticsWithCounters::AbstractMediationBannerAdsAnalyticsWithCounters;
};
class RecordingMediationInitAnalytics final : public AbstractMediationInitializationAnalytics {
public:
    using AbstractMediationInitializationAnalytics::AbstractMediationInitializationAnalytics;
};
class RecordingCrossPromoBannerAnalytics final : public AbstractCrossPromoBannerAdsAnalyticsWithCounters {
public:
    using AbstractCrossPromoBannerAdsAnalyticsWithCounters::AbstractCrossPromoBannerAdsAnalyticsWithCounters;
};
// Providers implement the A/B properties themselves; this one records each call.
class RecordingAbTestsAnalytics final : public IAbTestsAnalytics {
public:
    // Nothing is merged or replaced: two calls for the same source leave two entries, in call
    // order.
    void SetAbProperties(const std::string& source, const JsonObject& properties) override {
        set.emplace_back(source, properties);
    }
    // Each call adds one list of keys, even an empty one, and leaves the recorded set entries as
    // they are.
    void RemoveAbProperties(const std::vector<std::string>& keys) override { removed.push_back(keys); }
    std::vector<std::pair<std::string, JsonObject>> set;
    std::vector<std::vector<std::string>> removed;
};

// The families of every feature over one provider, as its installer would register them.
struct RecordingFamilies {
    // One object serves both the core progression and the deep game-events bindings.
    std::shared_ptr<RecordingGameEventsAnalytics> gameEvents;
    std::shared_ptr<RecordingPurchaseAnalytics> purchases;
    std::shared_ptr<RecordingUserAnalytics> user;
    std::shared_ptr<RecordingUserIdAnalytics> userIds;
    std::shared_ptr<RecordingConversionAnalytics> conversion;
    // Holds its own records, so A/B calls are checked here and not in the service's sent list.
    std::shared_ptr<RecordingAbTestsAnalytics> abTests;
};

// Binds the provider under IAnalytics (as an added instance, so several can coexist) and its
// families in Quorlane's locator. Initialized at once unless told otherwise.
inline std::shared_ptr<RecordingAnalyticsService> InstallRecordingProvider(std::string_view name,
                                                                           bool initialized = true) {
    auto& locator = Quorlane::ServiceLocator();
    auto service = std::make_shared<RecordingAnalyticsService>(name);
    // Success is reported before anything is bound, so nothing below is handed a provider that has
    // yet to answer. When initialized is false, the test must later call Report or Initialize
    // itself. This path does not go through Initialize, so initializeCalls stays 0.
    if (initialized) service->Report(InitializationStatus::Success);
    locator.Bind<IAnalytics>().AddInstance(service);
    // Each of these families shares ownership of the same service, so their events end up in one
    // sent list.
    locator.Bind<IEconomicsAnalytics>().AddInstance(std::make_shared<RecordingEconomicsAnalytics>(service));
    locator.Bind<ITutorialAnalytics>().AddInstance(std::make_shared<RecordingTutorialAnalytics>(service));
    locator.Bind<IRateUsAnalytics>().AddInstance(std::make_shared<RecordingRateUsAnalytics>(service));
    locator.Bind<IRemoteConfigAnalytics>().AddInstance(std::make_shared<RecordingRemoteConfigAnalytics>(service));
    locator.Bind<IServiceResponseAnalytics>().AddInstance(std::make_shared<RecordingServiceResponseAnalytics>(service));
    locator.Bind<IApplicationHealthAnalytics>().AddInstance(std::make_shared<RecordingHealthAnalytics>(service));
    // The caller gets the same object that was bound, so it can read sent and steer the start-up.
    return service;
}

// The families of the game-events, purchase, user, id, conversion and A/B features over a
// provider (the game-events feature service must be bound: the analytics module's installer).
inline RecordingFamilies InstallRecordingFamilies(const std::shared_ptr<RecordingAnalyticsService>& service) {
    auto& locator = Quorlane::ServiceLocator();
    RecordingFamilies f;
    // Created first, and its constructor resolves the feature service; that binding must exist by
    // now.
    f.gameEvents = std::make_shared<RecordingGameEventsAnalytics>(service);
    f.purchases = std::make_shared<RecordingPurchaseAnalytics>(service);
    f.user = std::make_shared<RecordingUserAnalytics>(service);
    f.userIds = std::make_shared<RecordingUserIdAnalytics>(service);
    f.conversion = std::make_shared<RecordingConversionAnalytics>(service);
    f.abTests = std::make_shared<RecordingAbTestsAnalytics>();
    // The same instance is added under two interfaces, so progression and deep events share one
    // family object and whatever state it holds.
    locator.Bind<ICoreProgressionAnalytics>().AddInstance(f.gameEvents);
    locator.Bind<IDeepGameEventsAnalytics>().AddInstance(f.gameEvents);
    locator.Bind<IInAppPurchasesAnalytics>().AddInstance(f.purchases);
    locator.Bind<IUserAnalytics>().AddInstance(f.user);
    locator.Bind<IUserIdAnalytics>().AddInstance(f.userIds);
    locator.Bind<IConversionAnalytics>().AddInstance(f.conversion);
    // Bound without reference to the service, since this family only records calls.
    locator.Bind<IAbTestsAnalytics>().AddInstance(f.abTests);
    return f;
}

}  // namespace sdk::testing

// Stands at global scope, outside sdk::testing, and therefore spells out each type in full.
QUORLANE_TYPE(sdk::testing::RecordingAnalyticsService, sdk::IAnalytics, sdk::IInitializable);
