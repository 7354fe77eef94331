/*
 * Runs the countdown timer and the game's delta time through pumped frames of a fixed step and
 * compares them with hand-computed values. The fixture gives each test its own frame pump, and
 * timers follow the clock it advances, so a test sets a timer, advances, then reads it. Progress
 * is counted time over duration, and counted time leaves out pauses and, for a scaled timer,
 * follows the time scale. Several tests probe readiness one step before the end and again at the
 * end, which catches an end that is off by a single frame.
 */
#include "core/utils/GameTime.h"
#include "core/utils/Timer.h"

#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Frames of 1/32 s keep the clock exact in binary, so readiness lands on the expected frame.
constexpr double kStep = 1.0 / 32.0;

class TimerTest : public ::testing::Test {
protected:
    // Turns seconds into whole frames: 0.5 s is 16 frames and 1.5 s less one step is 47. Rounding
    // keeps a tiny division error from dropping a frame; pass multiples of the step, as other
    // spans are rounded.
    void Advance(double seconds) { _pump.Pump(static_cast<int>(std::lround(seconds / kStep)), kStep); }
    void SetTimeScale(float scale) { _pump.GetTime().SetTimeScale(scale); }

    engine::testing::FramePump _pump;
};

}  // namespace

TEST_F(TimerTest, NewTimerIsReadyWithNothingRemaining) {
    game::Timer timer;
    EXPECT_TRUE(timer.IsReady());
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);
    EXPECT_FLOAT_EQ(timer.Remained(), 0.0f);
}

TEST_F(TimerTest, SetCountsDownToReady) {
    game::Timer timer;
    timer.Set(2.0f);
    Advance(0.5);
    EXPECT_FLOAT_EQ(timer.Progress(), 0.25f);
    EXPECT_FLOAT_EQ(timer.Remained(), 1.5f);
    EXPECT_FALSE(timer.IsReady());
    Advance(1.5);
    EXPECT_TRUE(timer.IsReady());
    EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);
    EXPECT_FLOAT_EQ(timer.Remained(), 0.0f);
}

TEST_F(TimerTest, PausedSpanIsNotCounted) {
    game::Timer timer;
    timer.Set(2.0f);
    Advance(0.5);
    timer.Pause();
    timer.Pause();  // a second pause changes nothing
    // Five times the duration, so a pause that was counted would certainly end the timer.
    Advance(10.0);
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_FLOAT_EQ(timer.Progress(), 0.25f);
    EXPECT_FALSE(timer.IsReady());
    timer.Unpause();
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_FLOAT_EQ(timer.Progress(), 0.25f);
    // Half a second was counted before the pause, so 1.5 s are left; this stops one frame short of
    // it.
    Advance(1.5 - kStep);
    EXPECT_FALSE(timer.IsReady());
    Advance(kStep);
    EXPECT_TRUE(timer.IsReady());
}

TEST_F(TimerTest, AddExtendsEndAndDuration) {
    game::Timer timer;
    timer.Set(2.0f);
    Advance(0.5);
    timer.Add(1.0f);
    EXPECT_FLOAT_EQ(timer.Duration(), 3.0f);
    // The elapsed 0.5 s stays and only the duration grows, so progress falls from 0.25 to about
    // 0.167.
    EXPECT_FLOAT_EQ(timer.Progress(), 0.5f / 3.0f);
    Advance(2.5 - kStep);
    EXPECT_FALSE(timer.IsReady());
    Advance(kStep);
    EXPECT_TRUE(timer.IsReady());
}

TEST_F(TimerTest, SetDurationKeepsTheStart) {
    game::Timer timer;
    timer.Set(2.0f);
    Advance(0.5);
    timer.SetDuration(1.0f);
    // Half a second of the new one-second duration has passed. A timer restarted by the call would
    // read 0 here.
    EXPECT_FLOAT_EQ(timer.Progress(), 0.5f);
    Advance(0.5 - kStep);
    EXPECT_FALSE(timer.IsReady());
    Advance(kStep);
    EXPECT_TRUE(timer.IsReady());
}

TEST_F(TimerTest, SetWithoutDurationNeverEnds) {
    game::Timer timer;
    timer.Set();
    Advance(100.0);
    EXPECT_FALSE(timer.IsReady());
    EXPECT_FLOAT_EQ(timer.Progress(), 0.0f);
    // The end lies at infinity, so code that shows or converts the remaining time must expect a
    // value that is not finite.
    EXPECT_TRUE(std::isinf(timer.Remained()));
}

TEST_F(TimerTest, SetClearsAPauseAndResetMakesReady) {
    game::Timer timer;
    timer.Set(1.0f);
    timer.Pause();
    timer.Set(1.0f);
    EXPECT_FALSE(timer.IsPaused());
    timer.Pause();
    timer.Reset();
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_TRUE(timer.IsReady());
    EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);
    EXPECT_FLOAT_EQ(timer.Remained(), 0.0f);
}

TEST_F(TimerTest, ScaledTimerStandsStillAtTimeScaleZeroUnscaledGoesOn) {
    // Moves the clock off zero first, so a timer that wrongly counted from zero would show
    // progress at once.
    Advance(1.0);
    game::Timer scaled;
    game::Timer unscaled(true);
    scaled.Set(1.0f);
    unscaled.Set(1.0f);
    SetTimeScale(0.0f);
    Advance(2.0);
    EXPECT_FLOAT_EQ(scaled.Progress(), 0.0f);
    EXPECT_FALSE(scaled.IsReady());
    EXPECT_TRUE(unscaled.IsReady());
    SetTimeScale(1.0f);
    // The two frozen seconds counted for nothing, so the scaled timer still needs its whole
    // second.
    Advance(1.0);
    EXPECT_TRUE(scaled.IsReady());
}

TEST_F(TimerTest, HalfScaleRunsAScaledTimerAtHalfSpeed) {
    game::Timer scaled;
    scaled.Set(1.0f);
    SetTimeScale(0.5f);
    Advance(1.0);
    EXPECT_NEAR(scaled.Progress(), 0.5f, 1e-5);
}

TEST_F(TimerTest, GameDeltaTimeIsTheCurrentFramesScaledStep) {
    Advance(kStep);
    EXPECT_FLOAT_EQ(game::GameTime::DeltaTime(), static_cast<float>(kStep));
    SetTimeScale(0.5f);
    // Two frames at half scale: the delta is one frame's 1/64 s, not the 1/32 s that both add up
    // to.
    Advance(2 * kStep);
    EXPECT_FLOAT_EQ(game::GameTime::DeltaTime(), static_cast<float>(kStep / 2));
    SetTimeScale(0.0f);  // an ad is open
    Advance(kStep);
    EXPECT_FLOAT_EQ(game::GameTime::DeltaTime(), 0.0f);
}

TEST(GameTime, DeltaTimeIsZeroWithoutAnApplication) {
    // A precondition: with an application left over from elsewhere the next line would test
    // something else, so the test stops here.
    ASSERT_EQ(engine::Application::Current(), nullptr);
    EXPECT_FLOAT_EQ(game::GameTime::DeltaTime(), 0.0f);
}
