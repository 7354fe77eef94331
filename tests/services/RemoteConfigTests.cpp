// The remote-configuration wait and readiness, and the one-time price-table choice.

#include "core/config/TimingsConfig.h"
#include "engine/core/Log.h"
#include "engine/rx/RxFrameDriver.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/settings/SettingsAssets.h"
#include "sdk/core/utils/RemoteDataRegistry.h"
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"
#include "sdk/remoteconfig/RemoteConfigModule.h"
#include "sdk/remoteconfig/RemoteDataFiller.h"
#include "services/IapFacade.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigLoader.h"
#include "services/RemoteConfigManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/SourceTree.h"
#include "tests/support/fakes/ScriptedRemoteConfigBackend.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace game {
namespace {

// Runs the loader on a fake clock with nothing bound in the SDK. Each member relies on those above
// it: rx drives the pump's application and the loader uses rx's scheduler, so the declaration
// order must stay as it is for construction and for the reverse order of destruction.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        sdk::Quorlane::ResetForTests();
        // Written into the object the loader was constructed with, before a test calls Initialize.
        // With the 0.1 s step set below, the limit falls at ten frames.
        timings->MaxWaitLoadingRemoteConfig = 1.0f;
        pump.Clock().SetStep(0.1);
    }
    void TearDown() override {
        loader->Dispose();
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    std::shared_ptr<TimingsConfig> timings = std::make_shared<TimingsConfig>();
    // The empty owner makes the scheduler pointer non-owning: the scheduler belongs to rx, and
    // releasing this pointer must not delete it.
    std::shared_ptr<RemoteConfigLoader> loader = std::make_shared<RemoteConfigLoader>(
        timings, std::shared_ptr<engine::rx::FrameScheduler>(std::shared_ptr<void>(), &rx.Scheduler()));
};

TEST_F(RemoteConfigTest, WithoutTheSdksServiceOnlyTheTimeoutEndsTheWait) {
    RemoteConfigManager manager(loader);
    std::vector<ERemoteConfigState> ready;
    // Subscribing delivers the current None at once, which is why the list checked below starts
    // with None before TimeOut.
    auto sub = manager.OnConfigReady().Subscribe([&](ERemoteConfigState s) { ready.push_back(s); });
    engine::LogCapture log;
    loader->Initialize();
    EXPECT_TRUE(log.Contains("Quorlane Remote Config not initialized"));
    pump.Pump(9);
    EXPECT_FALSE(loader->State().HasValue());
    // Nine frames gave 0.9 s and these two reach 1.1 s. Stepping over 1.0 s instead of landing on
    // it keeps the result clear of rounding in the summed steps.
    pump.Pump(2);
    ASSERT_TRUE(loader->State().HasValue());
    EXPECT_EQ(loader->State().Value(), ERemoteConfigState::TimeOut);
    EXPECT_EQ(ready, (std::vector<ERemoteConfigState>{ERemoteConfigState::None, ERemoteConfigState::TimeOut}));
    EXPECT_TRUE(log.Contains("RemoteConfig: DataReceivedHandler: with status: TimeOut"));

    // The state takes one value only; a late subscriber gets it at once.
    loader->OnRemoteConfigInitialized();
    ERemoteConfigState late = ERemoteConfigState::None;
    auto lateSub = loader->State().Subscribe([&](ERemoteConfigState s) { late = s; });
    EXPECT_EQ(late, ERemoteConfigState::TimeOut);
}

TEST_F(RemoteConfigTest, AReportBeforeTheTimeoutIsReceivedAndCancelsIt) {
    std::vector<ERemoteConfigState> states;
    // Unlike the manager's readiness, the loader's state holds no value until the wait ends, so
    // subscribing delivers nothing yet and the list ends with a single entry.
    auto sub = loader->State().Subscribe([&](ERemoteConfigState s) { states.push_back(s); });
    loader->Initialize();
    ASSERT_EQ(rx.Scheduler().ActiveCount(), 1u);  // the timeout
    pump.Pump(3);
    loader->OnRemoteConfigInitialized();
    EXPECT_EQ(rx.Scheduler().ActiveCount(), 0u);  // cancelled, not left to fire
    // Another 2 s takes the clock to 2.3 s, well past the 1 s limit, so a timeout that survived
    // the report would have had time to fire.
    pump.Pump(20);
    EXPECT_EQ(loader->State().Value(), ERemoteConfigState::Received);
    EXPECT_EQ(states, std::vector<ERemoteConfigState>{ERemoteConfigState::Received});
}

TEST_F(RemoteConfigTest, TheRecordStartsWithItsDefaultsAndIsKeptForTheRun) {
    RemoteConfigManager manager(loader);
    auto config = manager.GetRemoteConfig();
    // Compares pointers, so both calls must return one shared record, not two records with equal
    // contents.
    EXPECT_EQ(config, manager.GetRemoteConfig());
    EXPECT_FLOAT_EQ(config->UpgradePriceMultiplier, 1.0f);
    EXPECT_TRUE(config->IsMagnetEnabled);
    EXPECT_EQ(config->BoosteSystemMode, EBoostMode::Disabled);
    EXPECT_FLOAT_EQ(config->FarmProductionTime, 60.0f);
}

TEST(IapFacadeTest, ThePriceTableIsChosenOnceFromTheRemoteValueInAnyCase) {
    std::string value = "nEw";
    // The lambda captures value by reference, so the later change to "Old" is visible to the
    // lookup. The second selection keeps the new table because the choice was already made, not
    // because the text stayed the same.
    IapFacade facade([&](const std::string& key) { return key == "IapPricesAB" ? value : std::string(); });
    facade.SelectPricesAB();
    EXPECT_TRUE(facade.IsNewPrices());
    value = "Old";
    facade.SelectPricesAB();
    EXPECT_TRUE(facade.IsNewPrices());

    // With no source of remote values, selecting still counts as done and falls to the old table.
    IapFacade old;
    old.SelectPricesAB();
    EXPECT_TRUE(old.IsPricesSelected());
    EXPECT_FALSE(old.IsNewPrices());
}

}  // namespace
}  // namespace game

// --- The game's record over the SDK's remote configuration

namespace game {
namespace {

struct PricesCase {
    std::string text;
    bool isNew;
};

class IsNewIapPricesTest : public ::testing::TestWithParam<PricesCase> {};

// Checks the record's own answer and that of a facade built on a copy of it against one
// expectation, so the two readings of the text cannot drift apart.
TEST_P(IsNewIapPricesTest, OnlyNewInAnyLetterCaseSelectsTheSecondTable) {
    RemoteConfig config;
    config.IapPricesAb = GetParam().text;
    EXPECT_EQ(config.IsNewIapPrices(), GetParam().isNew);
    IapFacade facade(std::make_shared<const RemoteConfig>(config));
    facade.SelectPricesAB();
    EXPECT_EQ(facade.IsNewPrices(), GetParam().isNew);
}

// The false cases rule out trimming ("New "), prefix matching ("Newer") and comparing only the
// tail ("Few"). The index keeps the case names unique: "New" at 0, "New " at 3 and " New" at 4
// would all fold to "New", but become New_0, New_3 and New_4.
INSTANTIATE_TEST_SUITE_P(Texts, IsNewIapPricesTest,
                         ::testing::Values(PricesCase{"New", true}, PricesCase{"new", true}, PricesCase{"NEW", true},
                                           PricesCase{"New ", false}, PricesCase{" New", false}, PricesCase{"", false},
                                           PricesCase{"Old", false}, PricesCase{"Newer", false},
                                           PricesCase{"Few", false}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.text, info.index); });

// A facade on a scripted backend, bound in the SDK's locator with the game's record installed.
class GameRemoteConfigTest : public RemoteConfigTest {
protected:
    // The base call comes first because it resets the SDK, whose registry and locator are filled
    // here. The record type is registered before InstallRecords asks for it by name, and the
    // facade is initialized last, once the backend, filler and record are in place.
    void SetUp() override {
        RemoteConfigTest::SetUp();
        auto& locator = sdk::Quorlane::ServiceLocator();
        sdk::RemoteDataRegistry::Register<RemoteConfig>();
        locator.Bind<sdk::IRemoteConfigService>().FromInstance(backend);
        locator.Bind<sdk::IRemoteDataFiller>().FromInstance(
            std::make_shared<sdk::RemoteDataFiller>(locator, sdk::Quorlane::Logger()));
        // Installs only the game's record, started from the same default values the facade is
        // given, so InterstitialInterval reads 60 until a report changes it.
        sdk::RemoteDataFiller::InstallRecords({"RemoteConfig"}, locator, sdk::Quorlane::Logger(), defaults->values);
        facade = std::make_shared<sdk::QuorlaneRemoteConfig>(locator, sdk::Quorlane::Logger(), defaults);
        locator.Bind<sdk::IRemoteConfig>().FromInstance(facade);
        facade->Initialize();
    }
    void TearDown() override {
        // Drops the fixture's own reference before the base resets the SDK, whose locator was
        // given the same facade.
        facade.reset();
        RemoteConfigTest::TearDown();
    }
    // Plays a backend answer: each text becomes a ConfigValue and the whole map is delivered with
    // the Remotes status. An empty map is still an answer.
    void Report(std::map<std::string, std::string> values) {
        std::map<std::string, sdk::ConfigValue> v;
        for (auto& [k, t] : values) v.emplace(k, sdk::ConfigValue(t));
        backend->Report(sdk::RemoteConfigStatus::Remotes, std::move(v));
    }

    struct Defaults final : sdk::IRemoteConfigDefaults {
        std::map<std::string, sdk::ConfigValue> values{{"interTime", sdk::ConfigValue("60")}};
        std::map<std::string, sdk::ConfigValue> GetDefaults() const override { return values; }
    };
    std::shared_ptr<Defaults> defaults = std::make_shared<Defaults>();
    // Kept by the fixture as well as bound in the locator, so a test can decide when, and how
    // often, the backend answers.
    std::shared_ptr<sdk::testing::ScriptedRemoteConfigBackend> backend =
        std::make_shared<sdk::testing::ScriptedRemoteConfigBackend>();
    std::shared_ptr<sdk::QuorlaneRemoteConfig> facade;
};

TEST_F(GameRemoteConfigTest, AnAlreadyInitializedConfigurationIsReceivedAtTheNextUpdate) {
    // Answered before the loader starts, so Initialize finds a finished configuration instead of
    // waiting for one. The result still arrives a frame later, not inside the call.
    Report({{"interTime", "30"}});
    ASSERT_TRUE(facade->IsFullyInitialized());
    RemoteConfigManager manager(loader);
    loader->Initialize();
    EXPECT_FALSE(loader->State().HasValue()) << "moved onto the next main-thread update";
    pump.Pump();
    ASSERT_TRUE(loader->State().HasValue());
    EXPECT_EQ(loader->State().Value(), ERemoteConfigState::Received);
    EXPECT_EQ(manager.OnConfigReady().Value(), ERemoteConfigState::Received);
    // The record already holds the first status change's values, and is the SDK's own.
    EXPECT_FLOAT_EQ(manager.GetRemoteConfig()->InterstitialInterval, 30.0f);
    EXPECT_EQ(manager.GetRemoteConfig(), sdk::Quorlane::ServiceLocator().Resolve<RemoteConfig>());
}

TEST_F(GameRemoteConfigTest, WithNoAnswerTheWaitEndsInTimeOutAndALateAnswerStillRefillsTheRecordOnce) {
    RemoteConfigManager manager(loader);
    loader->Initialize();
    pump.Pump(9);
    EXPECT_FALSE(loader->State().HasValue());
    pump.Pump(2);
    ASSERT_TRUE(loader->State().HasValue());
    EXPECT_EQ(loader->State().Value(), ERemoteConfigState::TimeOut);
    // Taken before the late answer and read again after it, which shows that the refill changes
    // this same object instead of replacing it.
    auto record = manager.GetRemoteConfig();
    EXPECT_FLOAT_EQ(record->InterstitialInterval, 60.0f);

    Report({{"interTime", "25"}});
    // Three frames give work deferred to a later update the chance to run, so an unchanged TimeOut
    // means that the late answer was ignored by the state, though not by the record.
    pump.Pump(3);
    EXPECT_EQ(loader->State().Value(), ERemoteConfigState::TimeOut);
    EXPECT_FLOAT_EQ(record->InterstitialInterval, 25.0f);
    // The second answer differs from both 60 and 25, so a repeated refill, or a fall back to the
    // default, would be noticed.
    Report({{"interTime", "10"}});
    EXPECT_FLOAT_EQ(record->InterstitialInterval, 25.0f) << "a permanent record keeps the first change";
}

TEST_F(GameRemoteConfigTest, ALateSubscriberSeesTheReadinessReachedEarlier) {
    RemoteConfigManager manager(loader);
    loader->Initialize();
    // No values at all, yet the wait must still end as Received: readiness depends on the answer
    // arriving, not on what it holds.
    Report({});
    pump.Pump(2);
    ERemoteConfigState seen = ERemoteConfigState::None;
    auto sub = manager.OnConfigReady().Subscribe([&](ERemoteConfigState s) { seen = s; });
    EXPECT_EQ(seen, ERemoteConfigState::Received);
}

// The shipped data: "RemoteDataTypes" names all five records, and every key a record or applier
// reads is in RemoteConfigDefaults with the value the record's constructor (or the settings
// asset) starts with, so the first refill changes nothing.
TEST(RemoteConfigData, TheShippedDefaultsHoldEveryRecordAndApplierKeyWithItsStartingValue) {
    // A plain TEST has no fixture to clean up around it, so the SDK is reset here and again at the
    // end.
    sdk::Quorlane::ResetForTests();
    sdk::SettingsAssets::SetRoot((mowland::testing::SourceTree() / "assets").string());
    sdk::SettingsAssets::ResetAll();
    sdk::RemoteConfigConfiguration::RegisterSdkRecords();
    sdk::RemoteDataRegistry::Register<RemoteConfig>();

    const auto names = sdk::RemoteDataRegistry::RemoteDataTypes();
    EXPECT_EQ(names, (std::vector<std::string>{"FilterData", "AbTestData", "PerformanceAnalyticsRemotes",
                                               "RemoteRateUsConfig", "RemoteConfig"}));
    // Vector comparison is ordered, so the resource must list the types in the order they are
    // registered: the SDK's four first, then the game's.
    EXPECT_EQ(sdk::RemoteDataRegistry::SplitTypeNames(sdk::RemoteDataRegistry::ReadTypesResource()), names)
        << "every line names a record";

    const auto defaults = sdk::RemoteConfigDefaults::Instance().GetDefaults();
    std::set<std::string> pairs;
    for (const auto& kv : sdk::RemoteConfigDefaults::Instance().pairs) pairs.insert(kv.Key);
    auto& locator = sdk::Quorlane::ServiceLocator();
    for (const auto& name : names) {
        // Two separate instances from the same factory: fresh keeps its starting values as the
        // baseline, while filled goes through the defaults. Filling and comparing a single
        // instance would prove nothing.
        auto fresh = sdk::RemoteDataRegistry::Find(name)(locator, sdk::Quorlane::Logger());
        auto filled = sdk::RemoteDataRegistry::Find(name)(locator, sdk::Quorlane::Logger());
        sdk::RemoteDataFiller::FillFromDefaults(*filled, defaults, sdk::Quorlane::Logger());
        for (const auto& field : fresh->Fields()) {
            EXPECT_TRUE(defaults.contains(field.Key())) << name << "." << field.Name << " reads " << field.Key();
            EXPECT_EQ(field.Get(*filled), field.Get(*fresh)) << name << "." << field.Name;
            // Comparing the two booleans checks both directions: a key of RemoteConfig must be in
            // pairs, and a key of another record must not be.
            EXPECT_EQ(pairs.contains(field.Key()), name == "RemoteConfig")
                << field.Key() << ": game keys go in pairs, the SDK's in settingsPairs";
        }
    }
    const auto& ads = sdk::AdvertisingSettings::Instance();
    // Stops the test before the at() calls below, which throw on a missing key.
    ASSERT_TRUE(defaults.contains("RvIntSwap") && defaults.contains("RvSwapDestroy"));
    EXPECT_EQ(defaults.at("RvIntSwap").BoolValue(), ads.IsRewardedInterstitialReplaceEnabled.Android());
    EXPECT_EQ(defaults.at("RvSwapDestroy").BoolValue(), ads.IsRewardedDestroyOnRevenueReplaceEnabled.Android());
    sdk::Quorlane::ResetForTests();
}

}  // namespace
}  // namespace game
