#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigModule.h"

#include "sdk/analytics/RemoteConfigAnalytics.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/json/JsonUtility.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/utils/AbstractRemoteData.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/ScriptedRemoteConfigBackend.h"

#include <set>
#include <stdexcept>

namespace sdk {
namespace {

using ScriptedBackend = testing::ScriptedRemoteConfigBackend;

// Turns each call into one line of text, so that a single vector comparison checks the kind, the
// order and the payload of the calls.
class RecordingAnalytics final : public IRemoteConfigAnalyticsService {
public:
    std::vector<std::string> calls;
    void SendRemotesRequested(const std::string& s) override { calls.push_back("requested " + s); }
    void SendRemotesResponse(const std::string& s, const JsonObject& p) override {
        calls.push_back("response " + s + " " + Text(p));
    }
    void SendRemotesResponseError(const std::string& s, const std::string& e) override {
        calls.push_back("error " + s + " " + e);
    }
    void SendRemotesUpdate(const std::string& s, const JsonObject& p) override {
        calls.push_back("update " + s + " " + Text(p));
    }

private:
    static std::string Text(const JsonObject& p) { return JsonUtility::Serialize(JsonValue(p)); }
};

class PermanentRecord final : public AbstractRemoteData<PermanentRecord> {};
class UpdatableRecord final : public AbstractRemoteData<UpdatableRecord> {
public:
    // RecordingFiller does not read this constant; it tells the two kinds of record apart by their
    // type.
    static constexpr bool IsPermanentRecord = false;
};

// Reads "level" through the facade into the record's log and tells the record.
class RecordingFiller final : public IRemoteDataFiller {
public:
    std::vector<std::string> fills;
    int applies = 0;
    bool IsPermanent(const IRemoteConfigData& r) const override {
        // The pointer form of dynamic_cast gives null on a mismatch, so any record other than
        // UpdatableRecord counts as permanent.
        return dynamic_cast<const UpdatableRecord*>(&r) == nullptr;
    }
    void Refill(IRemoteConfigData& r, IRemoteConfig& values) override {
        // The value is read through the facade at the moment of the refill, so an entry such as
        // "permanent 2" shows both which record was filled and what the facade served by then.
        fills.push_back(std::string(IsPermanent(r) ? "permanent " : "updatable ") + values.GetString("level"));
        r.Updated().Invoke();
    }
    void ApplySettings() override { ++applies; }
};

class FixedDefaults final : public IRemoteConfigDefaults {
public:
    std::map<std::string, ConfigValue> values;
    std::map<std::string, ConfigValue> GetDefaults() const override { return values; }
};

}  // namespace
}  // namespace sdk

// The namespaces are closed for these lines and opened again afterwards. Types in the unnamed
// namespace can still be named through sdk:: within this file.
QUORLANE_TYPE(sdk::PermanentRecord, sdk::IRemoteConfigData);
QUORLANE_TYPE(sdk::UpdatableRecord, sdk::IRemoteConfigData);
QUORLANE_TYPE(sdk::RecordingFiller, sdk::IRemoteDataFiller);

namespace sdk {
namespace {

using S = RemoteConfigStatus;
enum class Mode { Off = 0, On = 1 };

}  // namespace
}  // namespace sdk

// A specialization has to stand in a namespace that encloses the template, so it cannot be written
// inside sdk. It must also come before the first code that uses EnumNames for Mode.
template <>
struct engine::EnumNames<sdk::Mode> {
    static constexpr engine::EnumEntry<sdk::Mode> Entries[] = {{sdk::Mode::Off, "Off"}, {sdk::Mode::On, "On"}};
};

namespace sdk {
namespace {

class QuorlaneRemoteConfigTests : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        // Several tests look for Info lines, which a higher level would keep out of the log.
        Quorlane::Logger().SetLogLevel(LogLevel::Info);
        defaults->values = {{"level", ConfigValue("1")}, {"mode", ConfigValue("On")}};
    }
    void TearDown() override {
        // The facade was built with the locator and the logger, so it is released before the base
        // fixture is torn down.
        config.reset();
        QuorlaneFixture::TearDown();
    }
    IServiceLocator& Locator() { return Quorlane::ServiceLocator(); }
    // Binds everything the facade works with, and is called before Start so that the services are
    // there when it initializes. Tests about a missing service bind the others by hand instead.
    void BindAll() {
        Locator().Bind<IRemoteConfigService>().FromInstance(backend);
        Locator().Bind<IRemoteConfigAnalyticsService>().FromInstance(analytics);
        Locator().Bind<IRemoteDataFiller>().FromInstance(filler);
        Locator().Bind<PermanentRecord>().FromInstance(permanent);
        Locator().Bind<UpdatableRecord>().FromInstance(updatable);
    }
    // The listeners are added between construction and Initialize, because Initialize itself
    // raises ServiceInitialized and a later listener would miss it. The lambdas hold this, so the
    // facade must not outlive the fixture.
    void Start() {
        config = std::make_shared<QuorlaneRemoteConfig>(Locator(), Quorlane::Logger(), defaults);
        config->ServiceInitialized().Add([this] { ++serviceInitialized; });
        config->FullyInitialized().Add([this] { ++fullyInitialized; });
        config->StatusChanged().Add([this](S s) { statuses.push_back(s); });
        config->Initialize();
    }

    // The fixture keeps its own reference to the backend and the other fakes, so they can still be
    // examined after the facade is gone.
    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingFiller> filler = std::make_shared<RecordingFiller>();
    std::shared_ptr<PermanentRecord> permanent = std::make_shared<PermanentRecord>();
    std::shared_ptr<UpdatableRecord> updatable = std::make_shared<UpdatableRecord>();
    std::shared_ptr<FixedDefaults> defaults = std::make_shared<FixedDefaults>();
    std::shared_ptr<QuorlaneRemoteConfig> config;
    int serviceInitialized = 0, fullyInitialized = 0;
    std::vector<S> statuses;
};

TEST_F(QuorlaneRemoteConfigTests, StartUpServesTheDefaultsStartsTheBackendAndFetches) {
    BindAll();
    Start();
    EXPECT_EQ(config->Status(), S::Defaults);
    EXPECT_EQ(config->GetInt("level"), 1);
    EXPECT_EQ(backend->initializes, 1);
    EXPECT_EQ(backend->initDefaults.at("level").ToString(), "1");
    EXPECT_EQ(backend->fetches, 1);
    EXPECT_EQ(analytics->calls, std::vector<std::string>{"requested FAKE"});
    // Start-up already fills the records from the defaults, the permanent one first, without
    // waiting for the backend.
    EXPECT_EQ(filler->fills, (std::vector<std::string>{"permanent 1", "updatable 1"}));
    EXPECT_TRUE(config->IsServiceInitialized());
    EXPECT_EQ(serviceInitialized, 1);
    // The service counts as initialized once the backend was started and the fetch requested. Full
    // initialization needs a first status report, which the scripted backend has not made yet.
    EXPECT_FALSE(config->IsFullyInitialized());
    EXPECT_EQ(fullyInitialized, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "[RemoteConfig] [Fake]  RemoteConfig service is ScriptedRemoteConfigBackend"));
}

TEST_F(QuorlaneRemoteConfigTests, OnlyTheFirstStatusChangeRaisesFullyInitializedAndRefillsPermanentRecords) {
    BindAll();
    Start();
    // Drops the two entries from start-up, so that only refills caused by reports are compared.
    filler->fills.clear();
    backend->Report(S::Remotes, {{"level", ConfigValue("2")}});
    EXPECT_EQ(fullyInitialized, 1);
    EXPECT_TRUE(config->IsFullyInitialized());
    EXPECT_EQ(config->Status(), S::Remotes);
    EXPECT_EQ(filler->fills, (std::vector<std::string>{"permanent 2", "updatable 2"}));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "[RemoteConfig] [Fake]  React to new Remote service status Remotes"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "[RemoteConfig] [Fake]  Current values for Remotes status:\nlevel: 2"));

    // The second report refills the updatable record alone; the permanent one keeps the 2 from the
    // first report, even though the facade now serves 3.
    backend->Report(S::Cached, {{"level", ConfigValue("3")}});
    EXPECT_EQ(fullyInitialized, 1);
    EXPECT_EQ(filler->fills, (std::vector<std::string>{"permanent 2", "updatable 2", "updatable 3"}));
    // Clearing fills did not reset this counter, so 2 covers start-up and both reports together.
    EXPECT_EQ(filler->applies, 2);
    EXPECT_EQ(statuses, (std::vector<S>{S::Remotes, S::Cached}));
    EXPECT_EQ(config->GetInt("level"), 3);
}

TEST_F(QuorlaneRemoteConfigTests, FullyInitializedIsRaisedBeforeStatusChanged) {
    BindAll();
    Start();
    std::vector<std::string> order;
    // Adding listeners after Start is early enough here, since neither event is raised before the
    // first report. Both write to one vector, which makes their relative order visible.
    config->FullyInitialized().Add([&] { order.push_back("full"); });
    config->StatusChanged().Add([&](S) { order.push_back("status"); });
    backend->Report(S::Remotes, {});
    EXPECT_EQ(order, (std::vector<std::string>{"full", "status"}));
}

TEST_F(QuorlaneRemoteConfigTests, InvokeOnFullyInitializedWaitsOnceOrRunsAtOnce) {
    BindAll();
    Start();
    std::vector<S> early;
    int plain = 0;
    config->InvokeOnFullyInitialized([&](S s) { early.push_back(s); });
    config->InvokeOnFullyInitialized([&] { ++plain; });
    // Empty functions must be dropped rather than queued: calling one at the report below would
    // throw std::bad_function_call.
    config->InvokeOnFullyInitialized(std::function<void()>{});
    config->InvokeOnFullyInitialized(std::function<void(S)>{});
    EXPECT_TRUE(early.empty());
    EXPECT_EQ(plain, 0);

    backend->Report(S::Cached, {});
    backend->Report(S::Remotes, {});
    // Waiting callbacks get the status of the first report and are then forgotten; the second
    // report, Remotes, does not reach them.
    EXPECT_EQ(early, std::vector<S>{S::Cached});
    EXPECT_EQ(plain, 1);

    std::vector<S> late;
    config->InvokeOnFullyInitialized([&](S s) { late.push_back(s); });
    // The callback has run by the time the call returns, with no report or pumping, and gets the
    // current status instead of the first one.
    EXPECT_EQ(late, std::vector<S>{S::Remotes});
}

TEST_F(QuorlaneRemoteConfigTests, ALockedCacheKeepsItsValuesUntilCheckForUpdates) {
    BindAll();
    Start();
    // The facade itself is returned, so that calls can be chained.
    EXPECT_EQ(&config->LockStatus(), config.get());
    EXPECT_TRUE(config->Cache().IsLocked());
    filler->fills.clear();
    backend->Report(S::Remotes, {{"level", ConfigValue("9")}});
    // While the cache is locked, the report changes neither the status nor the values the facade
    // serves. Its listeners are still told Remotes, so here StatusChanged and Status() differ on
    // purpose.
    EXPECT_EQ(config->Status(), S::Defaults);
    EXPECT_EQ(config->GetInt("level"), 1);
    // The records are refilled as on any first report, but from the locked cache, so they get 1
    // and not 9.
    EXPECT_EQ(filler->fills, (std::vector<std::string>{"permanent 1", "updatable 1"}));
    EXPECT_EQ(statuses, std::vector<S>{S::Remotes});

    config->CheckForUpdates();
    EXPECT_FALSE(config->Cache().IsLocked());
    EXPECT_EQ(backend->fetches, 2);
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"requested FAKE", "requested FAKE"}));
    // The report is repeated because the locked cache did not keep the first one. Now that
    // CheckForUpdates has unlocked it, the same values are taken over.
    backend->Report(S::Remotes, {{"level", ConfigValue("9")}});
    EXPECT_EQ(config->Status(), S::Remotes);
    EXPECT_EQ(config->GetInt("level"), 9);
}

TEST_F(QuorlaneRemoteConfigTests, StopFetchCancelsTheBackendFetch) {
    BindAll();
    Start();
    EXPECT_EQ(&config->StopFetch(), config.get());
    EXPECT_EQ(backend->cancels, 1);
}

TEST_F(QuorlaneRemoteConfigTests, GetBoolAndGetFloatWarnWhenTheyReadTheBackendDirectly) {
    BindAll();
    Start();
    // Set without a report, these values are known to the backend but not to the cache, which
    // forces the getters to read the backend directly. "2,5" has a decimal comma and is read as
    // 2.5.
    backend->values = {{"magnet", ConfigValue("true")}, {"speed", ConfigValue("2,5")}, {"count", ConfigValue("4")}};
    EXPECT_TRUE(config->GetBool("magnet"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "magnet  was not in bool type using direct from service"));
    EXPECT_FALSE(config->GetBool("nowhere"));
    EXPECT_FLOAT_EQ(config->GetFloat("speed"), 2.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "speed  was not in float type using direct from service"));
    log.Clear();
    // The integer, text, long and double getters take the same path without a warning; the log was
    // cleared just before to show it.
    EXPECT_EQ(config->GetInt("count"), 4);
    EXPECT_EQ(config->GetString("count"), "4");
    EXPECT_EQ(config->GetLong("count"), 4);
    EXPECT_DOUBLE_EQ(config->GetDouble("count"), 4.0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "was not in"));
    EXPECT_FALSE(config->GetBool("level"));  // "1" is not the word true
    // level is in the cache, so a text that does not read as true gives false without a fallback
    // and without a warning.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "level"));
}

TEST_F(QuorlaneRemoteConfigTests, ManyLongValuesAreLoggedInNumberedParts) {
    BindAll();
    defaults->values.clear();
    // Each entry takes 404 characters: key, colon, blank, 400 letters and a line break. With the
    // 58 of the header and its line break, a and b bring the text to 867. Adding the 400 of c
    // would pass the limit of 991, so a new part starts; five entries split into 2, 2 and 1.
    for (char c = 'a'; c <= 'e'; ++c) defaults->values[std::string(1, c)] = ConfigValue(std::string(400, c));
    Start();
    log.Clear();
    config->LogAllKeyValues();
    std::vector<std::string> chunks;
    for (const auto& line : log.Lines())
        if (line.text.find("Current values for Defaults status:") != std::string::npos) chunks.push_back(line.text);
    ASSERT_EQ(chunks.size(), 3u);
    const std::string header = "[RemoteConfig] [Fake]  Current values for Defaults status:";
    EXPECT_NE(chunks[0].find(header + "\na: " + std::string(400, 'a') + "\nb: "), std::string::npos);
    // A part that is continued ends in an empty line and dots, and the next one opens with dots
    // and its number. The last part has no closing dots, which the final check of this block
    // confirms.
    EXPECT_NE(chunks[0].find(std::string(400, 'b') + "\n\n..."), std::string::npos);
    EXPECT_NE(chunks[1].find("... " + header + " part 2\nc: " + std::string(400, 'c') + "\nd: "), std::string::npos);
    EXPECT_NE(chunks[2].find("... " + header + " part 3\ne: " + std::string(400, 'e')), std::string::npos);
    EXPECT_EQ(chunks[2].find("\n..."), std::string::npos);

    log.Clear();
    // The values are written at Info level, so with the logger at Warning nothing may appear.
    Quorlane::Logger().SetLogLevel(LogLevel::Warning);
    config->LogAllKeyValues();
    EXPECT_FALSE(log.Contains("Current values for"));
}

TEST_F(QuorlaneRemoteConfigTests, AChunkBreaksWhenTextAndValueReach991) {
    BindAll();
    const std::string header = "[RemoteConfig] [Fake]  Current values for Defaults status:";
    // header + "\n" + "k: " + v1 + "\n" reaches 991 exactly with the second value's length.
    const std::size_t first = 400;
    // 58 for the header, 1 for a line break, 3 for "k: ", 400 for the value and 1 for a line break
    // make 463. A second value of 528 characters reaches 991 and starts part 2, while 527 gives
    // 990 and stays. The "m: " before the second value is not counted; if it were, the shorter
    // value would break as well.
    const std::size_t used = header.size() + 1 + 3 + first + 1;
    defaults->values = {{"k", ConfigValue(std::string(first, 'x'))}, {"m", ConfigValue(std::string(991 - used, 'y'))}};
    Start();
    log.Clear();
    config->LogAllKeyValues();
    EXPECT_TRUE(log.Contains("part 2"));
    // GetDefaults returns a copy of the map, so the changed value is given to a facade started
    // anew.
    defaults->values["m"] = ConfigValue(std::string(991 - used - 1, 'y'));
    config = nullptr;
    // Makes sure that no listener of the first facade is left when the second one subscribes to
    // the same backend.
    backend->statusChanged.Clear();
    Start();
    log.Clear();
    config->LogAllKeyValues();
    EXPECT_FALSE(log.Contains("part 2"));
}

TEST_F(QuorlaneRemoteConfigTests, GetValueReadsByTypeAndLogsWhatItCannotCast) {
    BindAll();
    // Every default is text, and the type asked for decides how it is read. "Sideways" names no
    // entry of Mode, "0,25" has a decimal comma, and 5000000000 is above the 32-bit maximum of
    // 2147483647, so it needs the 64-bit read.
    defaults->values = {{"mode", ConfigValue("On")},   {"bad", ConfigValue("Sideways")},
                        {"n", ConfigValue("7")},       {"flag", ConfigValue("true")},
                        {"f", ConfigValue("0,25")},    {"big", ConfigValue("5000000000")},
                        {"bytes", ConfigValue("AQI=")}};
    Start();
    EXPECT_EQ(config->GetValue<Mode>("mode"), Mode::On);
    EXPECT_EQ(config->GetValue<std::string>("n"), "7");
    EXPECT_EQ(config->GetValue<std::int32_t>("n"), 7);
    EXPECT_TRUE(config->GetValue<bool>("flag"));
    EXPECT_FLOAT_EQ(config->GetValue<float>("f"), 0.25f);
    EXPECT_DOUBLE_EQ(config->GetValue<double>("f"), 0.25);
    EXPECT_EQ(config->GetValue<std::int64_t>("big"), 5000000000LL);
    EXPECT_EQ(config->GetValue<std::vector<std::uint8_t>>("bytes"), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Couldn't find Value"));

    // A text that cannot be cast yields the type's zero value, which for Mode is Off. A caller
    // cannot tell that from a real Off except by the log; GetEnum returns nullopt for this case.
    EXPECT_EQ(config->GetValue<Mode>("bad"), Mode::Off);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[RemoteConfig] [Fake]  Couldn't find Value for type Mode with key bad. Please use "
                             "supported types listed in QuorlaneSdk documentation."));
    EXPECT_EQ(config->GetEnum<Mode>("bad"), std::nullopt);
    EXPECT_EQ(config->GetEnum<Mode>("absent"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find Value for type Mode with key absent."));
    EXPECT_EQ(config->GetValue<std::int32_t>("absent"), 0);
    // The message names the types Int32 and String, not by their C++ names, so the expected texts
    // must keep that spelling.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find Value for type Int32 with key absent."));
    EXPECT_EQ(config->GetValue<std::string>("absent"), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find Value for type String with key absent."));
}

TEST_F(QuorlaneRemoteConfigTests, GetValueFindsAKeyOnlyTheBackendHolds) {
    BindAll();
    Start();
    // The value is placed in the backend after start-up and never reported, so the cache lacks it
    // and GetValue has to ask the backend.
    backend->values = {{"late", ConfigValue("12")}};
    EXPECT_EQ(config->GetValue<std::int32_t>("late"), 12);
    backend->values["blob"] = ConfigValue("AQI=");
    EXPECT_EQ(config->GetBytes("blob"), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Couldn't find Value"));
}

TEST_F(QuorlaneRemoteConfigTests, BackendEventsReachAnalyticsAndErrorComesFirst) {
    BindAll();
    Start();
    // The cache still holds level 1 from the defaults. The 5 in the analytics lines below
    // therefore comes from the backend.
    backend->values = {{"level", ConfigValue("5")}};
    backend->fetched.Invoke();
    backend->valuesUpdated.Invoke();
    std::vector<std::string> order;
    config->Error().Add([&](const RemoteConfigError& e) {
        order.push_back("error " + e.Log);
        // Counting the calls from inside the listener shows who is told first: 3 stands for
        // requested, response and update, so the error line had not been sent yet when Error was
        // raised.
        order.push_back("analytics so far " + std::to_string(analytics->calls.size()));
    });
    backend->fetchError.Invoke(RemoteConfigError{ErrorType::FetchFailed, "timeout"});
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"requested FAKE", "response FAKE {\"level\":\"5\"}",
                                                          "update FAKE {\"level\":\"5\"}", "error FAKE timeout"}));
    EXPECT_EQ(order, (std::vector<std::string>{"error timeout", "analytics so far 3"}));
}

TEST_F(QuorlaneRemoteConfigTests, AFetchThatThrowsIsLoggedAndStartUpGoesOn) {
    BindAll();
    // The exception leaves the backend's fetch during Initialize. The facade has to catch it, log
    // its text and still raise ServiceInitialized, and a later report must still complete the
    // initialization.
    backend->throwOnFetch = true;
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[RemoteConfig] [Fake]  Fetch failed: offline"));
    EXPECT_EQ(serviceInitialized, 1);
    EXPECT_FALSE(config->IsFullyInitialized());
    backend->Report(S::Remotes, {});
    EXPECT_TRUE(config->IsFullyInitialized());
}

TEST_F(QuorlaneRemoteConfigTests, AnyThrownFetchFailureIsLogged) {
    BindAll();
    // What is thrown here is no std::exception and has no text to log, so the message falls back
    // to "unknown exception".
    backend->throwNonStandard = true;
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[RemoteConfig] [Fake]  Fetch failed: unknown exception"));
    EXPECT_TRUE(config->IsServiceInitialized());
}

TEST_F(QuorlaneRemoteConfigTests, WithoutAnalyticsTheBackendEventsStillWork) {
    // Only the backend is bound: analytics, the filler and the records are absent, and raising the
    // backend's events must neither fail nor keep Error from being passed on.
    Locator().Bind<IRemoteConfigService>().FromInstance(backend);
    Start();
    int errors = 0;
    config->Error().Add([&](const RemoteConfigError&) { ++errors; });
    backend->fetched.Invoke();
    backend->valuesUpdated.Invoke();
    backend->fetchError.Invoke(RemoteConfigError{ErrorType::Timeout, "slow"});
    EXPECT_EQ(errors, 1);
}

TEST_F(QuorlaneRemoteConfigTests, ADestroyedFacadeLeavesTheBackend) {
    BindAll();
    Start();
    config.reset();
    // The backend outlives the facade, so every subscription has to be removed on destruction. The
    // report at the end would otherwise call into a destroyed object.
    EXPECT_TRUE(backend->statusChanged.Empty());
    EXPECT_TRUE(backend->valuesUpdated.Empty());
    EXPECT_TRUE(backend->fetchError.Empty());
    EXPECT_TRUE(backend->fetched.Empty());
    backend->Report(S::Remotes, {});
}

TEST_F(QuorlaneRemoteConfigTests, WithoutABackendTheDefaultsServeAndFullyInitializedNeverComes) {
    Locator().Bind<IRemoteConfigAnalyticsService>().FromInstance(analytics);
    Start();
    // A missing backend is logged as an error but does not stop start-up: the defaults are served
    // and ServiceInitialized is still raised once.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No remote config service is bound; serving the defaults"));
    EXPECT_EQ(config->Status(), S::Defaults);
    EXPECT_EQ(config->GetInt("level"), 1);
    EXPECT_EQ(config->GetValue<Mode>("mode"), Mode::On);
    // With neither a cached value nor a backend to ask, each getter returns the zero, empty or
    // nullopt value of its type.
    EXPECT_EQ(config->GetInt("absent"), 0);
    EXPECT_EQ(config->GetLong("absent"), 0);
    EXPECT_FALSE(config->GetBool("absent"));
    EXPECT_EQ(config->GetFloat("absent"), 0.0f);
    EXPECT_EQ(config->GetString("absent"), "");
    EXPECT_TRUE(config->GetBytes("absent").empty());
    EXPECT_EQ(config->GetValue<double>("absent"), 0.0);
    EXPECT_EQ(config->GetEnum<Mode>("absent"), std::nullopt);
    // These calls would normally reach the backend; without one they must simply do nothing.
    config->StopFetch().LockStatus();
    config->CheckForUpdates();
    int ran = 0;
    config->InvokeOnFullyInitialized([&] { ++ran; });
    pump.Pump(10);
    // Only a status from a backend completes the initialization, so the callback keeps waiting
    // however long the queue is pumped.
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(serviceInitialized, 1);
    EXPECT_EQ(fullyInitialized, 0);
    EXPECT_TRUE(analytics->calls.empty());
}

TEST_F(QuorlaneRemoteConfigTests, TheModuleBindsTheFacadeAndInitializesItInOneFrame) {
    Locator().Bind<IRemoteConfigService>().FromInstance(backend);
    auto runner = Locator().Resolve<IRoutineRunner>();
    ASSERT_TRUE(runner);
    auto installer = std::make_shared<RemoteConfigModuleInitializer>();
    static_cast<IServiceInstaller&>(*installer).Install(Locator());
    EXPECT_EQ(installer->Module(), ModuleType::RemoteConfig);
    EXPECT_TRUE(Locator().Resolve<IRemoteConfigDefaults>());
    auto remote = Locator().Resolve<IRemoteConfig>();
    ASSERT_TRUE(remote);
    // Resolving twice gives the same pointer, so the module binds one shared facade. The later
    // checks through remote depend on it being the one the routine initializes.
    EXPECT_EQ(remote, Locator().Resolve<IRemoteConfig>());
    EXPECT_FALSE(installer->IsInitialized());
    // Creating the routine does nothing by itself; the runner has to run it. No pumping follows,
    // so it must finish within this call.
    runner->Run(installer->Initialize());
    EXPECT_TRUE(installer->IsInitialized());
    EXPECT_TRUE(remote->IsServiceInitialized());
    EXPECT_EQ(backend->fetches, 1);
    backend->Report(S::Remotes, {});
    EXPECT_TRUE(remote->IsFullyInitialized());
}

TEST_F(QuorlaneRemoteConfigTests, TheHookAddsTheModuleToStartUp) {
    Locator().Bind<IRemoteConfigService>().FromInstance(backend);
    // The hook has to run before Quorlane::Initialize so that start-up includes the module. The
    // listener below is also added first, or it could miss the module's event.
    RemoteConfigConfiguration::Configure();
    std::vector<ModuleType> modules;
    Quorlane::ModuleInitialized().Add([&](ModuleType m) { modules.push_back(m); });
    Quorlane::Initialize();
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200));
    // Start-up may initialize other modules too, so only the entries for this one are counted; a
    // second would mean it was added twice.
    EXPECT_EQ(std::count(modules.begin(), modules.end(), ModuleType::RemoteConfig), 1);
    auto remote = Locator().Resolve<IRemoteConfig>();
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->IsServiceInitialized());
    EXPECT_EQ(backend->fetches, 1);
}

}  // namespace
}  // namespace sdk
