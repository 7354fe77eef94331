/*
 * Runs the scheduler and dispatcher inside a pumped application instead of on hand-made clocks.
 * The driver ties both to the application's frames, so the tests change the application's time
 * scale, pump frames and check when, and in which stage, the callbacks ran.
 */
#include "engine/core/Application.h"
#include "engine/rx/RxFrameDriver.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::rx {
namespace {

TEST(RxFrameDriverTests, TimersRunOnTheApplicationsClocksInStageFour) {
    engine::testing::FramePump pump;
    RxFrameDriver driver(pump.App());
    std::vector<FrameStage> stages;
    int scaled = 0, unscaled = 0;
    auto a = driver.Scheduler().Timer(0.5).Subscribe([&] {
        ++scaled;
        stages.push_back(pump.App().CurrentStage());
    });
    auto b = driver.Scheduler().Timer(0.5, EClock::Unscaled).Subscribe([&] { ++unscaled; });
    pump.App().GetTime().SetTimeScale(0);
    // Forty frames of 0.025 make one second, twice the delay. The unscaled timer fires in this
    // batch, and the scaled one waits for the second batch, when the scale is 1 again.
    pump.Pump(40, 0.025);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    pump.App().GetTime().SetTimeScale(1);
    pump.Pump(40, 0.025);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(stages, std::vector<FrameStage>{FrameStage::Scheduler});
}

TEST(RxFrameDriverTests, NextFrameAndDispatcherFollowTheFrames) {
    engine::testing::FramePump pump;
    RxFrameDriver driver(pump.App());
    pump.Pump(1);
    std::vector<std::uint64_t> at;
    auto d = driver.Scheduler().NextFrame().Subscribe([&] { at.push_back(pump.App().GetTime().FrameCount()); });
    // The added 100 tells the dispatcher's entry from the scheduler's. Both run on frame 2, the
    // one after the first pump, and the scheduler goes first.
    driver.Dispatcher().Post([&] { at.push_back(100 + pump.App().GetTime().FrameCount()); });
    pump.Pump(3);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{2, 102}));
}

}  // namespace
}  // namespace engine::rx
