// The Firebase provider: its start over the dependency check (continuations moved to the main
// thread), consent and collection after the start, the app instance id, log levels, the typed
// parameters of a sent event, and the events held until it is initialized.

#include "sdk/analytics/UserAnalytics.h"

#include "tests/sdk/providers/firebase/FirebaseFixture.h"
#include "tests/support/CaseName.h"

#include <atomic>
#include <thread>

namespace sdk {
namespace {

using testing::FakeConsentManager;
using testing::TcStringWithPurposes;

// A Firebase client whose tasks wait until the test completes them, from a worker thread as
// Firebase does.
class HeldFirebaseClient final : public IFirebaseAnalyticsClient {
public:
    // Only parks the continuation, so the start stands still until CompleteDependencies is called.
    // A second call would replace the first one, and a non-empty `dependencies` is how StartHeld
    // knows that the service has asked.
    void CheckAndFixDependenciesAsync(std::function<void(FirebaseTask<DependencyStatus>)> done) override {
        dependencies = std::move(done);
    }
    void TouchDefaultApp() override { appTouched = true; }
    // The optional stays empty until a level is set, which lets a test tell "left alone" from
    // every real level.
    void SetLogLevel(FirebaseLogLevel level) override { logLevel = level; }
    // Consent and collection calls are appended rather than overwritten, so a test can tell no
    // call from a repeated one and can check their order.
    void SetConsent(const std::map<FirebaseConsentType, FirebaseConsentStatus>& c) override { consent.push_back(c); }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collection.push_back(enabled); }
    // Each request replaces the callback held before it. A test that asks for the id again after
    // the start therefore completes its own request, not the one made by the start.
    void GetAnalyticsInstanceIdAsync(std::function<void(FirebaseTask<std::string>)> done) override {
        instanceId = std::move(done);
    }
    // The two overloads differ in `withParameters`, because an event sent by name alone and one
    // sent with an empty list would otherwise leave the same record.
    void LogEvent(const std::string& name) override { events.push_back({name, {}, false}); }
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override {
        events.push_back({name, parameters, true});
    }

    // Completes the dependency check on another thread and waits for that thread.
    void CompleteDependencies(FirebaseTask<DependencyStatus> task) {
        // The callback must already be held: calling an empty std::function throws, and an
        // exception that leaves a thread's function ends the process. The join means that whatever
        // the callback does on the worker is over before the test reads any state, so the checks
        // that follow need no locking.
        std::thread worker([this, task = std::move(task)] { dependencies(task); });
        worker.join();
    }
    void CompleteInstanceId(FirebaseTask<std::string> task) {
        // Has the same precondition as the dependency check: an id must have been requested, by
        // the start or by the test itself. The held callback is not cleared afterwards.
        std::thread worker([this, task = std::move(task)] { instanceId(task); });
        worker.join();
    }

    struct Logged {
        std::string name;
        std::vector<FirebaseParameter> parameters;
        bool withParameters;
    };
    std::function<void(FirebaseTask<DependencyStatus>)> dependencies;
    std::function<void(FirebaseTask<std::string>)> instanceId;
    bool appTouched = false;
    std::optional<FirebaseLogLevel> logLevel;
    std::vector<std::map<FirebaseConsentType, FirebaseConsentStatus>> consent;
    std::vector<bool> collection;
    std::vector<Logged> events;
};

// Sets the result alone and leaves the fault flag and the exception at their defaults, so this is
// a task that succeeded, even when the status it carries is an unavailable one.
FirebaseTask<DependencyStatus> Dependencies(DependencyStatus status) {
    FirebaseTask<DependencyStatus> task;
    task.Result = status;
    return task;
}

// The result is present even for a blank id, unlike in a default-constructed task, which has no
// result at all. The instance id test uses both.
FirebaseTask<std::string> InstanceId(std::string id) {
    FirebaseTask<std::string> task;
    task.Result = std::move(id);
    return task;
}

using Consent = std::map<FirebaseConsentType, FirebaseConsentStatus>;
constexpr auto Granted = FirebaseConsentStatus::Granted;
constexpr auto Denied = FirebaseConsentStatus::Denied;

class FirebaseServiceTest : public testing::FirebaseFixture {
protected:
    // The held client has to be bound before Start, which configures Firebase and resolves the
    // client. Start must not wait for initialization, since that cannot finish while the check is
    // held. The fixture's `desktop` stays null here because the cast from this client fails, so
    // tests read `held->events` instead of using EventNames or FindEvent.
    void StartHeld() {
        Quorlane::ServiceLocator().Bind<IFirebaseAnalyticsClient>().FromInstance(held);
        Start(false);
        ASSERT_TRUE(pump.PumpUntil([&] { return static_cast<bool>(held->dependencies); }, 100));
    }
    // Completes the check and pumps until the service reported.
    void FinishStart(DependencyStatus status = DependencyStatus::Available) {
        // Completing the check only queues work for the main thread, so frames have to be pumped
        // before the service counts as initialized. Events sent earlier have reached the client by
        // the time this returns.
        held->CompleteDependencies(Dependencies(status));
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 100));
    }
    // Made with the fixture but bound only by StartHeld. A test that calls Start directly runs on
    // the desktop client, and this one stays idle.
    std::shared_ptr<HeldFirebaseClient> held = std::make_shared<HeldFirebaseClient>();
};

TEST_F(FirebaseServiceTest, TheDependencyCheckContinuesOnTheMainThreadAndReportsOnALaterFrame) {
    StartHeld();
    const auto mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> reportedOn;
    int readyRaised = 0;
    // Both handlers are added while the check is still held, so they are in place before the
    // outcome can be reported.
    service->OnServiceInitialized().Add(
        [&](IInitializable&, InitializationStatus) { reportedOn = std::this_thread::get_id(); });
    service->OnFirebaseDependenciesReady().Add([&] { ++readyRaised; });

    held->CompleteDependencies(Dependencies(DependencyStatus::Available));
    // The worker has been joined by now, so its callback has already run in full. An untouched app
    // shows that it did no more than queue the continuation.
    EXPECT_FALSE(held->appTouched) << "nothing runs on Firebase's thread";
    EXPECT_FALSE(service->IsInitialized());
    // Work queued during a drain waits for the next one, so the path takes two frames: the first
    // runs the continuation, which touches the app, and the second delivers the outcome. Pumping
    // both at once would hide the step between them.
    pump.Pump(1);
    EXPECT_TRUE(held->appTouched) << "the continuation runs on the next drain";
    EXPECT_FALSE(service->IsInitialized()) << "the outcome is queued once more";
    pump.Pump(1);
    EXPECT_TRUE(service->IsInitialized());
    ASSERT_TRUE(reportedOn.has_value());
    EXPECT_EQ(*reportedOn, mainThread);
    EXPECT_EQ(readyRaised, 1);
}

TEST_F(FirebaseServiceTest, EventsWaitInTheCacheUntilTheServiceIsInitializedAndLeaveInOrder) {
    StartHeld();
    // The check is still held, so both events go to the service's cache and the client sees none.
    // One has a property and the other has none, which covers both LogEvent overloads once the
    // cache is emptied.
    service->SendEvent("first", MakeProperties({{"n", 1}}), nullptr, false);
    service->SendEvent("second", nullptr, nullptr, false);
    EXPECT_EQ(service->CachedEventCount(), 2u);
    EXPECT_TRUE(held->events.empty());
    FinishStart();
    ASSERT_EQ(held->events.size(), 2u);
    EXPECT_EQ(held->events[0].name, "first");
    EXPECT_EQ(held->events[1].name, "second");
    EXPECT_FALSE(held->events[1].withParameters) << "no parameters: the event by its name alone";
    EXPECT_EQ(service->CachedEventCount(), 0u);
}

TEST_F(FirebaseServiceTest, UnavailableDependenciesFailTheStartAndKeepTheEventsCached) {
    StartHeld();
    service->SendEvent("kept", nullptr, nullptr, false);
    // FinishStart is no use here because it waits for an initialization that this status prevents.
    // Three frames are one more than a successful start needs, so the checks below are not merely
    // made too early.
    held->CompleteDependencies(Dependencies(DependencyStatus::UnavailableMissingDependency));
    pump.Pump(3);
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Could not resolve all Firebase dependencies: UnavailableMissingDependency"));
    EXPECT_FALSE(held->appTouched);
    // The failed start neither sends the event nor drops it from the cache.
    EXPECT_EQ(service->CachedEventCount(), 1u);
    EXPECT_TRUE(held->events.empty());
}

TEST_F(FirebaseServiceTest, ADependencyCheckThatThrowsIsLoggedAsCriticalAndFailsAsUnavailableOther) {
    StartHeld();
    // With the zone flag at 1 and no consent string, storing device info counts as not allowed,
    // and a non-critical Firebase exception would then be left out of the log. Finding it there
    // shows that a failed check is treated as critical.
    prefs.SetInt("IABTCF_gdprApplies", 1);  // storing device info not allowed: critical logs anyway
    FirebaseTask<DependencyStatus> thrown;
    thrown.IsFaulted = true;
    // The inner error carries code 3, which has to turn up as the text "3" under the crash key.
    // The task has no status of its own, so UnavailableOther is what gets reported.
    thrown.Exception = TaskException{"check failed", {{"FirebaseException", "no play services", true, 3}}};
    held->CompleteDependencies(thrown);
    pump.Pump(3);
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FirebaseException: no play services"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableOther"));
    EXPECT_EQ(crashlytics->CustomKeys().at("LastFbsExceptionErrorCode"), "3");
}

TEST_F(FirebaseServiceTest, AUserOutsideTheConsentZoneIsGrantedEverythingAndGetsTheInstanceId) {
    // No zone flag is stored, no consent manager is bound by the test, and the desktop client
    // completes its tasks by itself, so the start runs through without help.
    Start();
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Initialize Firebase"));
    EXPECT_TRUE(log.Contains("Firebase time in AnalyticsModule")) << "the start is announced to the timing";
    EXPECT_TRUE(desktop->IsAppMade());
    // The count matters as well as the values: all four types are granted in a single call.
    EXPECT_EQ(desktop->ConsentCalls(), 1);
    EXPECT_EQ(desktop->Consent(), (Consent{{FirebaseConsentType::AdStorage, Granted},
                                           {FirebaseConsentType::AnalyticsStorage, Granted},
                                           {FirebaseConsentType::AdUserData, Granted},
                                           {FirebaseConsentType::AdPersonalization, Granted}}));
    EXPECT_EQ(desktop->IsCollectionEnabled(), true);
    EXPECT_TRUE(log.Contains(
        "[Firebase] No automation for consent (no admob or not cmp user) => allow analytics and grant statuses"));
    EXPECT_TRUE(log.Contains("[Firebase]: consent set to Granted for all types (non-CMP)."));
    EXPECT_TRUE(log.Contains("[Firebase] analytics collection enabled = True."));
    EXPECT_EQ(crashlytics->CustomKeys().at("StoreAndAccessDeviceInfoAllowed"), "True");
    // The id arrives through a request of its own and may come some frames after initialization,
    // so it is polled for a few frames instead of being read at once.
    ASSERT_TRUE(pump.PumpUntil(
        [] { return Quorlane::ServiceLocator().Resolve<UserInfo>()->FirebaseID() == "desktop-app-instance"; }, 10));
}

TEST_F(FirebaseServiceTest, AConsentZoneUserGetsCollectionButNoConsentCall) {
    // The consent manager must be bound before the start, because the choice between granting
    // everything and leaving the flags alone is made while the service starts.
    Quorlane::ServiceLocator().Bind<IConsentManager>().FromInstance(std::make_shared<FakeConsentManager>(true));
    StartHeld();
    FinishStart();
    EXPECT_TRUE(held->consent.empty());
    EXPECT_EQ(held->collection, (std::vector<bool>{true}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Firebase] User from CMP zone => flags automated"));
}

TEST_F(FirebaseServiceTest, AConsentChangeSetsTheFlagsFromTheStoredString) {
    auto consent = std::make_shared<FakeConsentManager>(true);
    Quorlane::ServiceLocator().Bind<IConsentManager>().FromInstance(consent);
    StartHeld();
    FinishStart();
    // The subscription and both stored values must be in place before the update is raised. The
    // handler reads the strings during Invoke, which is why no frame is pumped before the checks.
    service->SubscribeToConsentManagerEvents();
    prefs.SetInt("IABTCF_gdprApplies", 1);
    prefs.SetString("IABTCF_TCString", TcStringWithPurposes({1, 2, 3, 4}));
    consent->update.Invoke();
    ASSERT_EQ(held->consent.size(), 1u);
    // Purposes 1 to 4 are given and 7 is not. Ad storage needs 1, and personalization needs 3 and
    // 4, so both are granted. Analytics storage and ad user data need 1 and 7 together, so both
    // are denied.
    EXPECT_EQ(held->consent[0], (Consent{{FirebaseConsentType::AdStorage, Granted},
                                         {FirebaseConsentType::AnalyticsStorage, Denied},
                                         {FirebaseConsentType::AdUserData, Denied},
                                         {FirebaseConsentType::AdPersonalization, Granted}}));
    // The first entry comes from the start. The second follows analytics storage, which the new
    // string denies.
    EXPECT_EQ(held->collection, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Contains("[Firebase] Consent status changed, updating consent from FirebaseUtility."));
    EXPECT_TRUE(
        log.Contains("[Firebase]: consent updated from TCF. analyticsStorage=False, adStorage=True, "
                     "adUserData=False, adPersonalization=True."));
    EXPECT_TRUE(log.Contains("[Firebase] analytics collection enabled = False."));
}

TEST_F(FirebaseServiceTest, TheInstanceIdReachesUserInfoOnlyWhenItIsNotBlank) {
    StartHeld();
    FinishStart();
    ASSERT_TRUE(held->instanceId);
    // This completes the request made by the start itself. Three spaces are a result, but a blank
    // one, so UserInfo keeps its empty id.
    held->CompleteInstanceId(InstanceId("   "));
    pump.Pump(3);
    EXPECT_EQ(Quorlane::ServiceLocator().Resolve<UserInfo>()->FirebaseID(), "");
    bool called = false;
    service->RequestAnalyticsInstanceIdAsync([&](const std::string&) { called = true; });
    held->CompleteInstanceId(FirebaseTask<std::string>{});
    pump.Pump(3);
    EXPECT_FALSE(called) << "a task that succeeded without a result gives no id";

    std::string received;
    service->RequestAnalyticsInstanceIdAsync([&](const std::string& id) { received = id; });
    // The id takes the same two frames as the dependency check: one to run the continuation and
    // one to run the caller's callback. Right after the worker ends, nothing has been received.
    held->CompleteInstanceId(InstanceId("abc123"));
    EXPECT_EQ(received, "");
    pump.Pump(1);
    EXPECT_EQ(received, "") << "the callback is queued once more";
    pump.Pump(1);
    EXPECT_EQ(received, "abc123");
}

// `level` is the severity expected of the summary line, which is written in both cases; only its
// severity and its True or False ending change.
struct InstanceFailureCase {
    const char* name;
    bool deviceInfoAllowed;
    engine::LogLevel level;
};

class InstanceIdFailure : public FirebaseServiceTest, public ::testing::WithParamInterface<InstanceFailureCase> {};

TEST_P(InstanceIdFailure, IsAnErrorOnlyWhereDeviceInfoMayBeStored) {
    const InstanceFailureCase& c = GetParam();
    StartHeld();
    FinishStart();
    // The zone flag is stored after the start, when the permission had already been worked out as
    // allowed. The "not allowed" case passes only because the permission is worked out again when
    // the failure is handled.
    if (!c.deviceInfoAllowed) prefs.SetInt("IABTCF_gdprApplies", 1);
    bool called = false;
    service->RequestAnalyticsInstanceIdAsync([&](const std::string&) { called = true; });
    FirebaseTask<std::string> failed;
    failed.IsFaulted = true;
    failed.Exception = TaskException{"failed", {{"FirebaseException", "offline", true, 9}}};
    // Drops the lines of the start, so that the checks below can match only what this failure
    // writes.
    log.Clear();
    held->CompleteInstanceId(failed);
    pump.Pump(3);
    EXPECT_FALSE(called);
    const std::string line = std::string("Failed to get analytics instance id. Store and access info allowed: ") +
                             (c.deviceInfoAllowed ? "True" : "False");
    EXPECT_TRUE(log.Contains(c.level, line));
    // A non-critical failure is written to the exception log only where device info may be stored.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "FirebaseException: offline"), c.deviceInfoAllowed);
    // The error code reaches the crash keys in both cases, including the one where the exception
    // stays out of the log.
    EXPECT_EQ(crashlytics->CustomKeys().at("LastFbsExceptionErrorCode"), "9");
}

INSTANTIATE_TEST_SUITE_P(Consent, InstanceIdFailure,
                         ::testing::Values(InstanceFailureCase{"allowed", true, engine::LogLevel::Error},
                                           InstanceFailureCase{"not allowed", false, engine::LogLevel::Warning}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// An empty `firebase` means that the client's SetLogLevel is not called at all.
struct LevelCase {
    LogLevel sdk;
    std::optional<FirebaseLogLevel> firebase;
};

class FirebaseLogLevels : public FirebaseServiceTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(FirebaseLogLevels, FollowTheSdkLevel) {
    StartHeld();
    // The level is changed while the check is held, so the value passed on must be the one read
    // after the check completes, not one captured when the SDK was configured.
    Quorlane::Logger().SetLogLevel(GetParam().sdk);
    FinishStart();
    EXPECT_EQ(held->logLevel, GetParam().firebase);
    // At None the SDK logger itself swallows the "Unsupported LogLevel" line; Firebase keeps its level.
    EXPECT_FALSE(log.Contains("Unsupported LogLevel"));
    EXPECT_TRUE(service->IsInitialized()) << "an unsupported level does not stop the start";
}

INSTANTIATE_TEST_SUITE_P(Levels, FirebaseLogLevels,
                         ::testing::Values(LevelCase{LogLevel::Info, FirebaseLogLevel::Debug},
                                           LevelCase{LogLevel::Warning, FirebaseLogLevel::Warning},
                                           LevelCase{LogLevel::Error, FirebaseLogLevel::Error},
                                           LevelCase{LogLevel::None, std::nullopt}),
                         [](const auto& info) { return engine::EnumName(info.param.sdk); });

// The alternative held in `expected` is part of the check: variants holding different alternatives
// are unequal, so an integer 7 does not match a double 7.0 or the text "7".
struct ParameterCase {
    const char* name;
    JsonValue value;
    std::variant<std::string, std::int64_t, double> expected;
};

class FirebaseParameters : public FirebaseServiceTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(FirebaseParameters, KeepTheirKind) {
    StartHeld();
    FinishStart();
    service->SendEvent("typed", MakeProperties({{"p", GetParam().value}}), nullptr, false);
    ASSERT_EQ(held->events.size(), 1u);
    // Asserted before the list is indexed, so a value that was dropped fails here instead of
    // reading past the end.
    ASSERT_TRUE(held->events[0].withParameters);
    ASSERT_EQ(held->events[0].parameters.size(), 1u);
    EXPECT_EQ(held->events[0].parameters[0], (FirebaseParameter{"p", GetParam().expected}));
}

// Integers arrive as 64-bit values, and 5000000000 would not fit in 32 bits. A double stays a
// number, but a float is sent as text, as are booleans ("True"). A null is sent as an empty string
// rather than left out.
INSTANTIATE_TEST_SUITE_P(Kinds, FirebaseParameters,
                         ::testing::Values(ParameterCase{"int", JsonValue(7), std::int64_t{7}},
                                           ParameterCase{"long", JsonValue(std::int64_t{5000000000}),
                                                         std::int64_t{5000000000}},
                                           ParameterCase{"double", JsonValue(2.25), 2.25},
                                           ParameterCase{"float", JsonValue(1.5f), std::string("1.5")},
                                           ParameterCase{"bool", JsonValue(true), std::string("True")},
                                           ParameterCase{"text", JsonValue("shop"), std::string("shop")},
                                           ParameterCase{"null", JsonValue(), std::string()}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(FirebaseServiceTest, ASentEventIsEchoedInTheEventLogInTheMapsOrder) {
    StartHeld();
    FinishStart();
    // The names are given out of alphabetical order on purpose: a sorted container anywhere on the
    // way would put "a" first and fail the checks below.
    service->SendEvent("shop_open", MakeProperties({{"b", 1}, {"a", "x"}}), nullptr, false);
    ASSERT_EQ(held->events.size(), 1u);
    ASSERT_EQ(held->events[0].parameters.size(), 2u);
    EXPECT_EQ(held->events[0].parameters[0].Name, "b");
    EXPECT_EQ(held->events[0].parameters[1].Name, "a");
    EXPECT_TRUE(log.Contains("Firebase: shop_open"));
}

}  // namespace
}  // namespace sdk
