// The remote-configuration wait and readiness, and the one-time price-table choice.

#include "core/config/TimingsConfig.h"
#include "engine/core/Log.h"
#include "engine/rx/RxFrameDriver.h"
#include "sdk/core/Quorlane.h"
#include "services/IapFacade.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigLoader.h"
#include "services/RemoteConfigManager.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        sdk::Quorlane::ResetForTests();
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
    std::shared_ptr<RemoteConfigLoader> loader = std::make_shared<RemoteConfigLoader>(
        timings, std::shared_ptr<engine::rx::FrameScheduler>(std::shared_ptr<void>(), &rx.Scheduler()));
};

TEST_F(RemoteConfigTest, WithoutTheSdksServiceOnlyTheTimeoutEndsTheWait) {
    RemoteConfigManager manager(loader);
    std::vector<ERemoteConfigState> ready;
    auto sub = manager.OnConfigReady().Subscribe([&](ERemoteConfigState s) { ready.push_back(s); });
    engine::LogCapture log;
    loader->Initialize();
    EXPECT_TRUE(log.Contains("Quorlane Remote Config not initialized"));
    pump.Pump(9);
    EXPECT_FALSE(loader->State().HasValue());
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
    auto sub = loader->State().Subscribe([&](ERemoteConfigState s) { states.push_back(s); });
    loader->Initialize();
    ASSERT_EQ(rx.Scheduler().ActiveCount(), 1u);  // the timeout
    pump.Pump(3);
    loader->OnRemoteConfigInitialized();
    EXPECT_EQ(rx.Scheduler().ActiveCount(), 0u);  // cancelled, not left to fire
    pump.Pump(20);
    EXPECT_EQ(loader->State().Value(), ERemoteConfigState::Received);
    EXPECT_EQ(states, std::vector<ERemoteConfigState>{ERemoteConfigState::Received});
}

TEST_F(RemoteConfigTest, TheRecordStartsWithItsDefaultsAndIsKeptForTheRun) {
    RemoteConfigManager manager(loader);
    auto config = manager.GetRemoteConfig();
    EXPECT_EQ(config, manager.GetRemoteConfig());
    EXPECT_FLOAT_EQ(config->UpgradePriceMultiplier, 1.0f);
    EXPECT_TRUE(config->IsMagnetEnabled);
    EXPECT_EQ(config->BoosteSystemMode, EBoostMode::Disabled);
    EXPECT_FLOAT_EQ(config->FarmProductionTime, 60.0f);
}

TEST(IapFacadeTest, ThePriceTableIsChosenOnceFromTheRemoteValueInAnyCase) {
    std::string value = "nEw";
    IapFacade facade([&](const std::string& key) { return key == "IapPricesAB" ? value : std::string(); });
    facade.SelectPricesAB();
    EXPECT_TRUE(facade.IsNewPrices());
    value = "Old";
    facade.SelectPricesAB();
    EXPECT_TRUE(facade.IsNewPrices());

    IapFacade old;
    old.SelectPricesAB();
    EXPECT_TRUE(old.IsPricesSelected());
    EXPECT_FALSE(old.IsNewPrices());
}

}  // namespace
}  // namespace game
