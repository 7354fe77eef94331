/*
 * Checks the timing helpers for routines against pumped time: one wait that leaves out time in the
 * background, and delays that go on while scaled time stands still.
 */
#include "sdk/core/app/AppState.h"
#include "sdk/core/utils/EngineRoutinesUtility.h"
#include "sdk/core/utils/IRoutineRunner.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

class EngineRoutinesUtilityTests : public testing::QuorlaneFixture {
protected:
    std::shared_ptr<IRoutineRunner> Runner() { return Quorlane::ServiceLocator().Resolve<IRoutineRunner>(); }
};

TEST_F(EngineRoutinesUtilityTests, WaitWithoutBackgroundTimeCountsForegroundSecondsOnly) {
    bool done = false;
    float ticked = 0.0f;
    // The routine reaches its captures through this closure, so the closure must stay alive until
    // the routine ends.
    auto wait = [&]() -> engine::Routine {
        co_await EngineRoutinesUtility::WaitWithoutBackgroundTime(5.0f, [&](float dt) { ticked += dt; });
        done = true;
    };
    Runner()->Run(wait());
    pump.PumpSeconds(3.0, 0.5);
    appEvents.SetPaused(true);
    pump.PumpSeconds(60.0, 0.5);
    EXPECT_FALSE(done);
    appEvents.SetPaused(false);
    pump.PumpSeconds(1.5, 0.5);
    // 3.0 + 1.5 = 4.5 foreground seconds so far, and the 60 paused ones do not count. The next
    // second passes 5.
    EXPECT_FALSE(done);
    pump.PumpSeconds(1.0, 0.5);
    EXPECT_TRUE(done);
    EXPECT_NEAR(ticked, 5.0f, 0.51f);
    EXPECT_NEAR(AppState::BackgroundTime(), 60.0, 0.51);
}

TEST_F(EngineRoutinesUtilityTests, DelayedRunAndWaitWhileUseRealTime) {
    int calls = 0;
    Runner()->Run(1.0f, [&] { ++calls; });
    pump.App().GetTime().SetTimeScale(0.0f);  // a full-screen ad holds scaled time
    pump.PumpSeconds(0.9);
    EXPECT_EQ(calls, 0);
    pump.PumpSeconds(0.2);
    EXPECT_EQ(calls, 1);
    bool completed = false;
    // The condition never turns false, so the 2 s limit ends the wait, and the callback still
    // runs.
    Runner()->Run(EngineRoutinesUtility::WaitWhile(
        2.0f, [] { return true; }, [&] { completed = true; }));
    pump.PumpSeconds(1.9);
    EXPECT_FALSE(completed);
    pump.PumpSeconds(0.2);
    EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace sdk
