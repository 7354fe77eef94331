// The remote event filters and A/B tests on the real SDK: the analytics and remote-config
// modules, the Firebase backend over the local client reading remote-config.json, and recording
// providers.

#include "sdk/services/abtests/AbTests.h"
#include "sdk/services/eventfilters/RemoteAnalyticsConfiguration.h"

#include "sdk/analytics/AnalyticsFilter.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/locator/engine_type_names.h"
#include "sdk/remoteconfig/FirebaseRemoteConfigService.h"
#include "sdk/remoteconfig/LocalRemoteConfigClient.h"
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigModule.h"

#include "engine/rx/MainThreadDispatcher.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <utility>

namespace sdk {
namespace {

namespace fs = std::filesystem;
using testing::InstallRecordingFamilies;
using testing::InstallRecordingProvider;

// The local client, but listing keys by prefix fails.
class FailingPrefixClient final : public IFirebaseRemoteConfig {
public:
    // Shares ownership of the wrapped client, so it lives at least as long as this wrapper.
    explicit FailingPrefixClient(std::shared_ptr<IFirebaseRemoteConfig> inner) : _inner(std::move(inner)) {}
    ConfigInfo Info() const override { return _inner->Info(); }
    std::vector<std::string> Keys() const override { return _inner->Keys(); }
    // The one call that does not forward. Fetching, activation and single values keep working, so
    // a test can reach the Remotes status and still fail at the listing.
    std::vector<std::string> KeysByPrefix(std::string_view) const override {
        throw std::runtime_error("listing failed");
    }
    std::map<std::string, RemoteValue> AllValues() const override { return _inner->AllValues(); }
    RemoteValue GetValue(std::string_view key) const override { return _inner->GetValue(key); }
    void SetDefaultsAsync(std::map<std::string, std::string> d) override { _inner->SetDefaultsAsync(std::move(d)); }
    void FetchAsync(std::chrono::seconds e, std::function<void(TaskResult)> done) override {
        _inner->FetchAsync(e, std::move(done));
    }
    void ActivateAsync(std::function<void(TaskResult, bool)> done) override { _inner->ActivateAsync(std::move(done)); }
    // Returns the inner client's event, so subscribers hear its updates directly. The reference is
    // good for as long as _inner is held.
    Event<const std::vector<std::string>&, const std::optional<std::string>&>& OnConfigUpdated() override {
        return _inner->OnConfigUpdated();
    }

private:
    std::shared_ptr<IFirebaseRemoteConfig> _inner;
};

class RemoteAnalyticsTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        // These events are static and shared by the whole program, so they are reset before and
        // after each test to keep handlers from carrying over.
        CommonEvents::Reset();
        folder = fs::temp_directory_path() / ("remote_analytics_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        // The folder must exist before WriteRemote, because an output stream creates the file but
        // not its directory.
        fs::create_directories(folder);
        // Every key a record reads has its default, as the shipped asset must.
        nlohmann::json defaults = {{"pairs", nlohmann::json::array()}, {"settingsPairs", nlohmann::json::array()}};
        // The four filter keys get the SDK's own default texts, so a test without remote values
        // sees the shipped behaviour.
        for (const auto& [key, value] : {std::pair{"VantricEventsFilter", FilterData::VantricDefaultFilter},
                                         std::pair{"AMEventsFilter", FilterData::DefaultValue},
                                         std::pair{"FBSEventsFilter", FilterData::DefaultValue},
                                         std::pair{"AFEventsFilter", FilterData::DefaultValue}})
            defaults["settingsPairs"].push_back({{"Key", key}, {"Value", value}});
        WriteAsset("RemoteConfig", "RemoteConfigDefaults", defaults.dump());
    }
    void TearDown() override {
        CommonEvents::Reset();
        // The installer factory is static too, and without clearing it the one set during Boot
        // would remain for later tests.
        FirebaseRemoteConfigConfigurator::SetAbTestInstallerFactory({});
        fs::remove_all(folder);
        QuorlaneFixture::TearDown();
    }
    // Must be called before Boot, which reads the file. The temporary stream closes at the end of
    // the statement, so the content is on disk by then.
    void WriteRemote(const std::string& json) { std::ofstream(folder / "remote-config.json") << json; }

    // The SDK's hooks as the game runs them, then its start-up until the remote configuration
    // reported its first status.
    void Boot() {
        auto& locator = Quorlane::ServiceLocator();
        // The client reads its values from the test's folder and gets the main-thread dispatcher,
        // so its results arrive while the test pumps.
        std::shared_ptr<IFirebaseRemoteConfig> client =
            std::make_shared<LocalRemoteConfigClient>(folder, locator.Resolve<engine::rx::MainThreadDispatcher>(),
                                                      [] { return std::chrono::system_clock::now(); });
        // The wrapper goes on before the binding, so the backend never sees the plain client in a
        // failing case.
        if (failingClient) client = std::make_shared<FailingPrefixClient>(client);
        locator.Bind<IFirebaseRemoteConfig>().FromInstance(client);
        AnalyticsModuleConfiguration::Configure();
        RemoteConfigConfiguration::Configure();
        // Both orders must lead to the same wiring, so the flag swaps just these two hooks and
        // leaves the rest of the sequence alone.
        if (firebaseHookFirst) {
            FirebaseRemoteConfigConfigurator::Configure(locator);
            RemoteAnalyticsConfiguration::Configure();
        } else {
            RemoteAnalyticsConfiguration::Configure();
            FirebaseRemoteConfigConfigurator::Configure(locator);
        }
        // The providers are installed after the modules are configured and before the SDK
        // initialises, so they are present when the first filters and A/B tests are handed out.
        vantric = InstallRecordingProvider("VantricAnalytics");
        vantricFamilies = InstallRecordingFamilies(vantric);
        appMetrica = InstallRecordingProvider("AppMetrica");
        appMetricaFamilies = InstallRecordingFamilies(appMetrica);
        Quorlane::Initialize();
        // Initialisation finishes through pumped work, so the test has to drive it, with a limit
        // so that a hang fails. A failed ASSERT leaves Boot but not the calling test.
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 300));
        remoteConfig = locator.Resolve<IRemoteConfig>();
        // Checked first because the next condition dereferences the pointer each time it is
        // polled.
        ASSERT_NE(remoteConfig, nullptr);
        ASSERT_TRUE(pump.PumpUntil([&] { return remoteConfig->IsFullyInitialized(); }, 300));
    }

    fs::path folder;
    // Both flags are read inside Boot, so a test has to set them beforehand.
    bool failingClient = false;
    bool firebaseHookFirst = false;
    std::shared_ptr<testing::RecordingAnalyticsService> vantric, appMetrica;
    testing::RecordingFamilies vantricFamilies, appMetricaFamilies;
    std::shared_ptr<IRemoteConfig> remoteConfig;
};

TEST_F(RemoteAnalyticsTest, ARemoteFilterAndAnAbTestReachTheirProviders) {
    // The name and the group belong together through the shared id "1" at the end of their keys.
    WriteRemote(R"({"VantricEventsFilter": {"BlockedEvents": ["game_start_level"]},
                    "AbTestName1": "price_test", "AbTestGroup1": "B"})");
    Boot();
    EXPECT_EQ(remoteConfig->Status(), RemoteConfigStatus::Remotes);

    // One event is offered to both providers. The remote filter stops it for VantricAnalytics, and
    // AppMetrica still runs on its default filter, so it gets through there.
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(1));
    EXPECT_EQ(vantric->Find("game_start_level"), nullptr);
    EXPECT_NE(appMetrica->Find("game_start_level"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VantricAnalytics : game_start_level was blocked by filter"));

    ASSERT_EQ(vantricFamilies.abTests->set.size(), 1u);
    EXPECT_EQ(vantricFamilies.abTests->set[0].first, "FBS");
    // The report maps test name to group, so the ids from the keys no longer appear in it.
    EXPECT_EQ(vantricFamilies.abTests->set[0].second, (JsonObject{{"price_test", "B"}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[RemoteConfig] [Firebase] Ab test check"));
}

TEST_F(RemoteAnalyticsTest, TheHooksMayRunInEitherOrder) {
    WriteRemote(R"({"AbTestName1": "price_test", "AbTestGroup1": "B"})");
    // The A/B test must still be reported exactly once when the backend's hook runs ahead of the
    // analytics hook.
    firebaseHookFirst = true;
    Boot();
    ASSERT_EQ(vantricFamilies.abTests->set.size(), 1u);
    EXPECT_EQ(vantricFamilies.abTests->set[0].second, (JsonObject{{"price_test", "B"}}));
}

TEST_F(RemoteAnalyticsTest, WithoutRemoteValuesTheDefaultsFilterVantricAndNoTestIsReported) {
    // No remote file was written, so start-up ends on the Defaults status.
    Boot();
    EXPECT_EQ(remoteConfig->Status(), RemoteConfigStatus::Defaults);
    auto filters = Quorlane::ServiceLocator().Resolve<IAnalyticsFilter>();
    ASSERT_NE(filters, nullptr);
    ASSERT_NE(filters->GetFilter("VantricAnalytics"), nullptr);
    // The default filter for VantricAnalytics blocks this event while the one for AppMetrica lets
    // it pass, so each provider has its own list.
    EXPECT_FALSE(filters->GetFilter("VantricAnalytics")->CanSendEvent("ad_inter_request"));
    EXPECT_TRUE(filters->GetFilter("AppMetrica")->CanSendEvent("ad_inter_request"));
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(1));
    // An event that the default list does not name still reaches VantricAnalytics.
    EXPECT_NE(vantric->Find("game_start_level"), nullptr);
    // No report at all is made when there are no tests, not even an empty one.
    EXPECT_TRUE(vantricFamilies.abTests->set.empty());
    auto data = Quorlane::ServiceLocator().Resolve<AbTestData>();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(ActiveABTestsExist(*data));
}

TEST_F(RemoteAnalyticsTest, TheDefaultsStatusClearsTheTests) {
    auto data = std::make_shared<AbTestData>();
    data->ABTests = {{"old_test", "A"}};
    // Bound before Boot so that the SDK works on this object, already holding a test, and the
    // checks can look at it afterwards.
    Quorlane::ServiceLocator().Bind<AbTestData>().FromInstance(data);
    Boot();
    EXPECT_EQ(remoteConfig->Status(), RemoteConfigStatus::Defaults);
    EXPECT_FALSE(ActiveABTestsExist(*data));
    // The tests held when the configuration became usable are reported once; the cleared list is not.
    ASSERT_EQ(vantricFamilies.abTests->set.size(), 1u);
    EXPECT_EQ(vantricFamilies.abTests->set[0].second, (JsonObject{{"old_test", "A"}}));
}

TEST_F(RemoteAnalyticsTest, AFailedKeyListingClearsTheTestsAndIsLogged) {
    WriteRemote(R"({"AbTestName1": "price_test", "AbTestGroup1": "B"})");
    auto data = std::make_shared<AbTestData>();
    data->ABTests = {{"old_test", "A"}};
    Quorlane::ServiceLocator().Bind<AbTestData>().FromInstance(data);
    failingClient = true;
    Boot();
    // The failed listing costs only the A/B tests; the configuration itself still reaches the
    // Remotes status.
    EXPECT_EQ(remoteConfig->Status(), RemoteConfigStatus::Remotes);
    EXPECT_FALSE(ActiveABTestsExist(*data));
    // price_test is in the remote file but was never listed, so the single report is the old list.
    ASSERT_EQ(vantricFamilies.abTests->set.size(), 1u) << "only the list held before the status change";
    EXPECT_EQ(vantricFamilies.abTests->set[0].second, (JsonObject{{"old_test", "A"}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[RemoteConfig] [Firebase] Error occurs during name/group request listing failed"));
}

TEST(AbTestControl, TheSourceTagNamesThePreferredService) {
    // Untouched settings prefer Firebase, which gives the tag "FBS".
    RemoteConfigSettings settings;
    EXPECT_EQ(AbTestControl::SourceTag(settings), "FBS");
    settings.PreferredRemoteConfigService = RemoteConfigServiceType::GameAnalytics;
    EXPECT_EQ(AbTestControl::SourceTag(settings), "GMA");
    // A value outside the known services gives "Unknown" and no failure, as could happen with a
    // number read from stored settings.
    settings.PreferredRemoteConfigService = static_cast<RemoteConfigServiceType>(7);
    EXPECT_EQ(AbTestControl::SourceTag(settings), "Unknown");
}

// One row of the table: the remote keys, the report they should lead to, and the warning expected
// in the log. An empty warning means that no warning about a test may appear.
struct AbCase {
    std::string name;
    std::string remote;   // the remote-config.json members
    JsonObject reported;  // empty: no report
    std::string warning;
};

// Lets the test framework print a failing row by its name and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const AbCase& c) {
    return out << c.name;
}

// Takes over the whole fixture, so each row gets its own folder, SDK start and recording
// providers.
class AbTestTableTest : public RemoteAnalyticsTest, public ::testing::WithParamInterface<AbCase> {};

TEST_P(AbTestTableTest, ReportsTheTestsTheKeysMake) {
    const AbCase& c = GetParam();
    // The rows hold only the members, and the braces added here make them a JSON object.
    WriteRemote("{" + c.remote + "}");
    Boot();
    const auto& set = vantricFamilies.abTests->set;
    if (c.reported.Empty()) {
        // Where nothing is expected, the provider must not be called, which is stricter than
        // receiving an empty object.
        EXPECT_TRUE(set.empty());
    } else {
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0].first, "FBS");
        EXPECT_EQ(set[0].second, c.reported);
    }
    if (!c.warning.empty()) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    } else {
        // Searches for the common start of the name and group warnings. It also shows that a name
        // with no group key, like "lonely", is dropped without one.
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "[RemoteConfig] [Firebase] Test "));
    }
}

// An id is whatever follows the key's prefix, so "_x" pairs as well as "1" does. A name with no
// group key is skipped silently, while a present but empty name or group is skipped with a warning
// that gives the id. The generator turns each row's name into a form the test framework accepts.
INSTANTIATE_TEST_SUITE_P(
    Keys, AbTestTableTest,
    ::testing::Values(
        AbCase{"one pair", R"("AbTestName1": "price_test", "AbTestGroup1": "B")", {{"price_test", "B"}}, ""},
        AbCase{"a name without a group",
               R"("AbTestName1": "a", "AbTestGroup1": "x", "AbTestName2": "lonely")",
               {{"a", "x"}},
               ""},
        AbCase{"an empty name",
               R"("AbTestName3": "", "AbTestGroup3": "C")",
               {},
               "[RemoteConfig] [Firebase] Test name for id 3 is null or empty"},
        AbCase{"an empty group",
               R"("AbTestName4": "t", "AbTestGroup4": "")",
               {},
               "[RemoteConfig] [Firebase] Test group for id 4 is null or empty"},
        AbCase{"any id text", R"("AbTestName_x": "color", "AbTestGroup_x": "red")", {{"color", "red"}}, ""},
        // Two ids, one test name: the later id's group is sent.
        AbCase{"one name twice",
               R"("AbTestName1": "price", "AbTestGroup1": "A", "AbTestName2": "price",
               "AbTestGroup2": "B")",
               {{"price", "B"}},
               ""},
        AbCase{"no tests", R"("other": "1")", {}, ""}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

}  // namespace
}  // namespace sdk
