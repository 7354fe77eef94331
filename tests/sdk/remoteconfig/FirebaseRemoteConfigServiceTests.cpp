/*
 * Drives the Firebase remote config backend step by step, with a client whose answers the test
 * sends by hand. Fetch parks a callback in the client and AnswerFetch runs it; after a successful
 * fetch the backend asks for activation, which parks a second callback for AnswerActivate.
 * Outcomes come back as events that the fixture records as statuses, errors and a fetch count.
 * Time is a plain field of the fixture, so a test ages a fetch by adding seconds. The closing test
 * checks which service choice gets the backend bound.
 */
#include "sdk/remoteconfig/FirebaseRemoteConfigService.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"

#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using SysClock = std::chrono::system_clock;

// A client the test answers by hand.
class ScriptedClient final : public IFirebaseRemoteConfig {
public:
    // Returned as it stands by Info(). A test may fill it before Make() to pose as a client that
    // fetched in an earlier run.
    ConfigInfo info;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> defaults;
    std::vector<std::chrono::seconds> expirations;
    // Holds a single callback: a second fetch replaces one that was not answered yet.
    std::function<void(TaskResult)> pendingFetch;
    std::function<void(TaskResult, bool)> pendingActivate;
    Event<const std::vector<std::string>&, const std::optional<std::string>&> updated;

    ConfigInfo Info() const override { return info; }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> k;
        for (auto& [key, v] : values) k.push_back(key);
        return k;
    }
    std::vector<std::string> KeysByPrefix(std::string_view) const override { return {}; }
    std::map<std::string, RemoteValue> AllValues() const override {
        std::map<std::string, RemoteValue> out;
        for (auto& [k, v] : values) out[k] = {v, ValueSource::Remote};
        return out;
    }
    RemoteValue GetValue(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? RemoteValue{} : RemoteValue{it->second, ValueSource::Remote};
    }
    void SetDefaultsAsync(std::map<std::string, std::string> d) override { defaults = std::move(d); }
    void FetchAsync(std::chrono::seconds e, std::function<void(TaskResult)> done) override {
        expirations.push_back(e);
        pendingFetch = std::move(done);
    }
    void ActivateAsync(std::function<void(TaskResult, bool)> done) override { pendingActivate = std::move(done); }
    Event<const std::vector<std::string>&, const std::optional<std::string>&>& OnConfigUpdated() override {
        return updated;
    }
    // Needs a fetch in progress, since calling an empty std::function throws. The info is updated
    // before the callback runs, so the backend sees the new state from inside it. A failure leaves
    // FetchTime alone, which keeps the time of an earlier success.
    void AnswerFetch(LastFetchStatus status, SysClock::time_point at, TaskResult result = {}) {
        info.LastFetchStatus = status;
        if (status == LastFetchStatus::Success) info.FetchTime = at;
        info.LastFetchFailureReason = status == LastFetchStatus::Success ? "" : "offline";
        // Moved out first, so that a fetch started from within the callback can park its own
        // without destroying the one still running.
        auto cb = std::move(pendingFetch);
        cb(result);
    }
    // The flag passed on is true even with a faulted result, so a failed activation shows in the
    // TaskResult alone.
    void AnswerActivate(TaskResult result = {}) {
        auto cb = std::move(pendingActivate);
        cb(result, true);
    }
};

class FirebaseBackendTests : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        FirebaseRemoteConfigSettings::Reset();
    }
    void TearDown() override {
        // The backend goes first, while the settings and the service locator that the base class
        // tears down still exist.
        backend.reset();
        FirebaseRemoteConfigSettings::Reset();
        QuorlaneFixture::TearDown();
    }
    // Handlers are added before Initialize, so anything raised during it is recorded too. The
    // clock lambda reads the field at each call, which is why changing now later moves the
    // backend's time.
    void Make() {
        backend = std::make_shared<FirebaseRemoteConfigService>(client, [this] { return now; });
        backend->StatusChanged().Add([this](RemoteConfigStatus s) { statuses.push_back(s); });
        backend->FetchError().Add([this](const RemoteConfigError& e) { errors.push_back(e); });
        backend->Fetched().Add([this] { ++fetched; });
        backend->Initialize({{"grassHrdMpl", ConfigValue("1")}, {"isMagnet", ConfigValue("true")}});
    }
    void WriteSettings(int expiration, bool runtime) {
        WriteAsset("Firebase.RemoteConfig", "FirebaseRemoteConfigSettings",
                   "{\"ExpirationTimeInSeconds\": " + std::to_string(expiration) +
                       ", \"IsRuntimeUpdateSupported\": " + (runtime ? "true" : "false") + "}");
        // Drops the loaded settings so that the next read takes the values just written.
        FirebaseRemoteConfigSettings::Reset();
    }

    std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>();
    std::shared_ptr<FirebaseRemoteConfigService> backend;
    // A fixed start keeps fetch ages independent of the machine's clock.
    SysClock::time_point now = SysClock::time_point(1'800'000'000s);
    std::vector<RemoteConfigStatus> statuses;
    std::vector<RemoteConfigError> errors;
    int fetched = 0;
};

TEST_F(FirebaseBackendTests, AFreshActivationIsRemotesAndALateOneCached) {
    Make();
    EXPECT_EQ(client->defaults.at("grassHrdMpl"), "1");
    backend->Fetch();
    client->values = {{"grassHrdMpl", "5"}};
    client->AnswerFetch(LastFetchStatus::Success, now);
    // Freshness is the time from fetch to activation: 3 s still counts as Remotes, while the 4 s
    // in the second round give Cached.
    now += 3s;
    client->AnswerActivate();
    // One entry for the whole round: the successful fetch alone reports no status, only the
    // activation after it does.
    EXPECT_EQ(statuses, std::vector<RemoteConfigStatus>{RemoteConfigStatus::Remotes});
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(backend->GetAllKeyValues().at("grassHrdMpl").FloatValue(), 5.0f);

    backend->Fetch();
    client->AnswerFetch(LastFetchStatus::Success, now);
    now += 4s;
    client->AnswerActivate();
    EXPECT_EQ(statuses.back(), RemoteConfigStatus::Cached);
}

TEST_F(FirebaseBackendTests, WithoutTheSettingsAssetTheCacheExpiresAtOnce) {
    Make();
    backend->Fetch();
    WriteSettings(600, false);
    backend->Fetch();
    // The second value shows that the expiration is read at each Fetch, not once when the backend
    // is made.
    EXPECT_EQ(client->expirations, (std::vector<std::chrono::seconds>{0s, 600s}));
}

TEST_F(FirebaseBackendTests, KnownKeysAreTheDefaultsUntilAFetchBringsKeys) {
    Make();
    client->values = {{"grassHrdMpl", "5"}, {"fresh", "7"}};
    EXPECT_EQ(backend->GetInt("grassHrdMpl"), 5);
    // The client already holds "fresh", but it is not among the defaults, so the backend gives 0
    // and a warning.
    EXPECT_EQ(backend->GetInt("fresh"), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, " Has no data for fresh, return type default value"));
    backend->Fetch();
    client->AnswerFetch(LastFetchStatus::Failure, now);
    // Even a failed fetch refreshes the known keys. They are now the client's, so isMagnet, which
    // exists only as a default, is gone.
    EXPECT_EQ(backend->KnownKeys(), (std::set<std::string>{"fresh", "grassHrdMpl"}));
    EXPECT_EQ(backend->GetInt("fresh"), 7);
    EXPECT_EQ(backend->GetEnum<RemoteConfigStatus>("fresh"), std::nullopt);
}

TEST_F(FirebaseBackendTests, ACancelledFetchEndsWithCancelledAndARecomputedStatus) {
    Make();
    backend->Fetch();
    // Reports at once, without waiting for the client, which still holds its callback and can
    // answer later. With no successful fetch so far, the status comes out as Defaults.
    backend->CancelFetch();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ErrorType, ErrorType::Cancelled);
    EXPECT_EQ(errors[0].Log, "Fetch was manually cancelled;");
    EXPECT_EQ(statuses, std::vector<RemoteConfigStatus>{RemoteConfigStatus::Defaults});
    client->AnswerFetch(LastFetchStatus::Success, now);  // the late answer is dropped
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(fetched, 0);
}

TEST_F(FirebaseBackendTests, FailuresAreReportedAfterTheStatus) {
    Make();
    struct Row {
        LastFetchStatus status;
        TaskResult result;
        ErrorType type;
        std::string text;
    };
    // The first two rows take their text from the fetch status. In the third the task itself
    // faulted, which changes the wording, and its own message "boom" does not appear; the reason
    // still comes from the client's info.
    for (const auto& row :
         std::vector<Row>{{LastFetchStatus::Pending,
                           {},
                           ErrorType::FetchPending,
                           "[RemoteConfig] [Firebase]  Fetch still in pending, last failure reason: offline"},
                          {LastFetchStatus::Failure,
                           {},
                           ErrorType::FetchFailed,
                           "[RemoteConfig] [Firebase]  Fetch failed with reason: offline"},
                          {LastFetchStatus::Failure,
                           {true, true, "boom"},
                           ErrorType::FetchFailed,
                           "Fetch was not completed, last failure reason: offline"}}) {
        errors.clear();
        backend->Fetch();
        client->AnswerFetch(row.status, now, row.result);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ErrorType, row.type);
        EXPECT_EQ(errors[0].Log, row.text);
    }
    EXPECT_EQ(statuses.back(), RemoteConfigStatus::Defaults);
    errors.clear();
    backend->Fetch();
    client->AnswerFetch(LastFetchStatus::Success, now);
    // Here the fetch succeeded and only the activation faulted. Unlike a faulted fetch, the task's
    // own message, "disk", ends up in the error text.
    client->AnswerActivate({true, true, "disk"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ErrorType, ErrorType::ActivationFailed);
    EXPECT_EQ(errors[0].Log, "[RemoteConfig] [Firebase]  activation failed: Faulted disk");
}

TEST_F(FirebaseBackendTests, AnOldFetchIsCachedAndGetIntKeepsTheLowBits) {
    // Set before Make() as a success one day old. The failed fetch below does not touch this time,
    // so the status is Cached and not Defaults.
    client->info.FetchTime = now - 86400s;
    client->info.LastFetchStatus = LastFetchStatus::Success;
    client->values = {{"grassHrdMpl", "4294967298"}};
    Make();
    backend->Fetch();
    client->AnswerFetch(LastFetchStatus::Failure, now);
    EXPECT_EQ(statuses.back(), RemoteConfigStatus::Cached);
    EXPECT_EQ(backend->GetLong("grassHrdMpl"), 4294967298LL);
    // 4294967298 is 2^32 + 2, so the low 32 bits leave 2. ConfigValue's IntValue differs: it gives
    // 0 for a number that is too large.
    EXPECT_EQ(backend->GetInt("grassHrdMpl"), 2);
}

TEST_F(FirebaseBackendTests, PushedUpdatesNeedTheSettingAndAnInitializedStatus) {
    for (bool runtime : {false, true}) {
        SCOPED_TRACE(runtime);
        WriteSettings(0, runtime);
        auto listener = std::make_shared<FirebaseRemoteConfigUpdateListener>(client);
        // Bound before Make() so that the backend of this round works with this listener and not
        // one from elsewhere.
        Quorlane::ServiceLocator().Bind<IRemoteConfigUpdateListener>().FromInstance(listener);
        statuses.clear();
        Make();
        int updates = 0;
        backend->ValuesUpdated().Add([&] { ++updates; });
        client->updated.Invoke({"grassHrdMpl"}, std::nullopt);  // before any fetch: not tracking
        backend->Fetch();
        client->AnswerFetch(LastFetchStatus::Success, now);
        client->AnswerActivate();
        EXPECT_EQ(listener->IsTracking(), runtime);
        client->updated.Invoke({"grassHrdMpl"}, std::nullopt);
        // A count of 1 also proves that the push sent before the fetch was ignored. ValuesUpdated
        // has fired although the new activation is still unanswered.
        EXPECT_EQ(updates, runtime ? 1 : 0);
        if (runtime) {
            // AnswerActivate took the earlier callback out, so one found here was parked by the
            // push.
            EXPECT_TRUE(client->pendingActivate != nullptr);  // the update activates anew
            EXPECT_EQ(statuses.back(), RemoteConfigStatus::Remotes);
            EXPECT_TRUE(log.Contains("[RemoteConfig] [Firebase] Updated keys: grassHrdMpl"));
        }
        // The ValuesUpdated handler refers to the local counter, so the backend has to go before
        // the round ends. Unbinding then lets the next round bind its own listener.
        backend.reset();
        Quorlane::ServiceLocator().UnBind<IRemoteConfigUpdateListener>();
    }
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

class FirebaseConfiguratorTests : public testing::QuorlaneFixture {
protected:
    void TearDown() override {
        // Drops the service choice written by the test so that later tests do not inherit it.
        RemoteConfigSettings::Reset();
        QuorlaneFixture::TearDown();
    }
};

TEST_F(FirebaseConfiguratorTests, BindsTheBackendOnlyWhenFirebaseIsPreferred) {
    WriteAsset("RemoteConfig", "RemoteConfigSettings", R"({"PreferredRemoteConfigService": "GameAnalytics"})");
    RemoteConfigSettings::Reset();
    FirebaseRemoteConfigConfigurator::Configure(Quorlane::ServiceLocator());
    // The same locator serves both halves, so this also shows that the binding found further down
    // comes from the second Configure.
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<IRemoteConfigService>());
    WriteAsset("RemoteConfig", "RemoteConfigSettings", R"({"PreferredRemoteConfigService": "Firebase"})");
    // Without this the second Configure would still work from the GameAnalytics choice loaded
    // above.
    RemoteConfigSettings::Reset();
    FirebaseRemoteConfigConfigurator::Configure(Quorlane::ServiceLocator());
    auto backend = Quorlane::ServiceLocator().Resolve<IRemoteConfigService>();
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->ServiceName(), "FBS");
    // Two resolves must give one shared listener; separate ones would each keep their own tracking
    // state.
    EXPECT_EQ(Quorlane::ServiceLocator().Resolve<IRemoteConfigUpdateListener>(),
              Quorlane::ServiceLocator().Resolve<IRemoteConfigUpdateListener>());
}

}  // namespace
}  // namespace sdk
