/*
 * Steps clocks by known amounts and checks what Time reports: scaled, unscaled and real time,
 * fixed steps, and the limits on bad or extreme values. Most tests drive a FramePump with a chosen
 * delta; the last two build an Application on a fixed-step clock to check headless and paced runs.
 */
#include "engine/core/FixedStepClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine::testing {
namespace {

TEST(TimeTest, ScaledUnscaledAndRealTimeFollowTheirRules) {
    FramePump pump;
    Time& time = pump.GetTime();
    pump.Pump(10, 0.1);
    EXPECT_NEAR(time.ScaledTime(), 1.0, 1e-6);
    EXPECT_NEAR(time.UnscaledTime(), 1.0, 1e-6);
    EXPECT_NEAR(time.Realtime(), 1.0, 1e-6);

    time.SetTimeScale(0.5f);
    pump.Pump(10, 0.1);
    // Ten frames of 0.1 at scale 0.5 add 0.5 to scaled time and 1.0 to unscaled time.
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(time.ScaledTime(), 1.5, 1e-6);
    EXPECT_NEAR(time.UnscaledTime(), 2.0, 1e-6);

    time.SetTimeScale(0.0f);
    pump.Pump(5, 0.1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_NEAR(time.ScaledTime(), 1.5, 1e-6);
    EXPECT_NEAR(time.UnscaledTime(), 2.5, 1e-6);
    EXPECT_NEAR(time.Realtime(), 2.5, 1e-6);
    EXPECT_EQ(time.FrameCount(), 25u);
}

TEST(TimeTest, RealtimeReadsTheClockLiveWhileFrameValuesWait) {
    FramePump pump;
    pump.Pump(1, 0.1);
    pump.Clock().Advance(2.0);  // a stall between frames
    EXPECT_NEAR(pump.GetTime().Realtime(), 2.1, 1e-9);
    EXPECT_NEAR(pump.GetTime().UnscaledTime(), 0.1, 1e-6);
}

TEST(TimeTest, LongFramesAreClampedToTheMaximumDelta) {
    FramePump pump;
    pump.Pump(1, 5.0);
    // The delta is cut from 5 s to a third of a second, while real time keeps the whole stall.
    EXPECT_NEAR(pump.GetTime().UnscaledDeltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(pump.GetTime().Realtime(), 5.0, 1e-9);
}

TEST(TimeTest, FixedStepsPerFrame) {
    struct Case {
        double dt;
        float scale;
        std::vector<int> stepsPerFrame;
    };
    // A step is 0.02 s and the rest is carried over: at 0.05 the first frame runs 2 and keeps
    // 0.01, the next has 0.06 and runs 3. At 1/60 the sixth frame reaches exactly 0.1 s, five
    // steps, so a rounding error there would show. Scale applies first: 0.04 at 0.5 is one step.
    const Case cases[] = {
        {0.02, 1.0f, {1, 1, 1, 1}},
        {0.01, 1.0f, {0, 1, 0, 1}},
        {0.05, 1.0f, {2, 3, 2, 3}},  // 0.05 + carried 0.01 ...
        {1.0 / 60.0, 1.0f, {0, 1, 1, 1, 1, 1, 0}},
        {0.04, 0.5f, {1, 1, 1}},
        {0.1, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new pump for each case, so no carried time leaks into the next.
        FramePump pump;
        pump.GetTime().SetTimeScale(c.scale);
        int steps = 0;
        HookHandle count = pump.App().AddStageHook(FrameStage::FixedSteps, [&] { ++steps; });
        std::vector<int> got;
        for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            steps = 0;
            pump.Pump(1, c.dt);
            got.push_back(steps);
        }
        EXPECT_EQ(got, c.stepsPerFrame) << "dt " << c.dt << " scale " << c.scale;
    }
}

TEST(TimeTest, FixedTimeAdvancesByWholeSteps) {
    FramePump pump;
    pump.Pump(3, 0.05);  // 0.15 s: 7 steps of 0.02
    EXPECT_NEAR(pump.GetTime().FixedTime(), 0.14, 1e-6);
}

TEST(TimeTest, BadSettingsAreIgnored) {
    FramePump pump;
    Log::SetConsole(false);
    pump.GetTime().SetFixedDeltaTime(0.0f);
    pump.GetTime().SetTimeScale(-2.0f);
    Log::SetConsole(true);
    // The zero step leaves 0.02 in place, but the negative scale reads back as 0, not as the 1 it
    // started from.
    EXPECT_FLOAT_EQ(pump.GetTime().FixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(pump.GetTime().TimeScale(), 0.0f);
}

TEST(TimeTest, HeadlessClockAdvancesEveryFrameByItsStep) {
    Application app(std::make_unique<FixedStepClock>(1.0 / 60.0));
    app.SetHeadless(true);
    app.Run(60);
    EXPECT_NEAR(app.GetTime().Realtime(), 1.0, 1e-9);
    EXPECT_NEAR(app.GetTime().ScaledTime(), 1.0, 1e-5);
}

// A fixed-step clock that keeps every wait it is asked for instead of sleeping.
class WaitRecordingClock final : public FixedStepClock {
public:
    explicit WaitRecordingClock(std::vector<double>& waits) : FixedStepClock(0.004), _waits(waits) {}
    void SleepFor(double seconds) override { _waits.push_back(seconds); }

private:
    // The application owns the clock, so the waits go to a list the test can read. It must outlive
    // the clock.
    std::vector<double>& _waits;
};

TEST(TimeTest, APacedRunWaitsOutEachFrameAndAHeadlessRunNeverWaits) {
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "paced");
        std::vector<double> waits;
        Application app(std::make_unique<WaitRecordingClock>(waits));
        app.SetHeadless(headless);
        // 50 frames a second give 20 ms a frame; the clock uses up 4 ms, which leaves 16 to wait.
        app.GetTime().SetTargetFrameRate(50);
        app.Run(5);
        if (headless) {
            EXPECT_TRUE(waits.empty());
        } else {
            // Four waits: none after the last frame. Each frame took 4 ms of its 20.
            ASSERT_EQ(waits.size(), 4u);
            for (double w : waits) EXPECT_NEAR(w, 0.016, 1e-9);
        }
    }
}

}  // namespace
}  // namespace engine::testing
