/*
 * Checks frame-driven timers and a cross-thread action queue against clocks that the tests move by
 * hand. The fixture owns one FrameTimes value, which the scheduler reads through a callback, so a
 * test subscribes, advances frames and then compares what its callbacks recorded. Each simulated
 * frame moves the clocks first, then updates the scheduler and last drains the dispatcher, and the
 * expected frame numbers depend on that order. Handles are kept in locals or in a
 * CompositeDisposable, because dropping one would end its subscription before the frames run.
 */
#include "engine/core/Log.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine::rx {
namespace {

// Frames by hand: each Frame() advances the clocks, then runs stage 4 (scheduler, then dispatcher).
class FrameSchedulerTests : public ::testing::Test {
protected:
    FrameTimes now;
    double timeScale = 1;
    // The lambda reads `now` through `this`, so `now` has to be declared above the scheduler:
    // members are built in declaration order and destroyed in reverse.
    FrameScheduler scheduler{[this] { return now; }};
    MainThreadDispatcher dispatcher;

    // A negative realDt means "same as dt". Only the scaled clock is multiplied by timeScale:
    // Frame(0.125, 0.25) at scale 0 adds 0 scaled, 0.125 unscaled and 0.25 real seconds.
    void Frame(double dt = 0.1, double realDt = -1) {
        ++now.frameCount;
        now.scaledTime += dt * timeScale;
        now.unscaledTime += dt;
        now.realTime += realDt < 0 ? dt : realDt;
        scheduler.Update();
        dispatcher.Drain();
    }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
};

TEST_F(FrameSchedulerTests, TimerFiresOnceWhenItsTimeHasPassedThenCompletes) {
    std::vector<std::int64_t> firedAt;
    int completed = 0;
    auto d = scheduler.Timer(0.5).Subscribe([&] { firedAt.push_back(now.frameCount); }, [&] { ++completed; });
    // Steps of 0.1 reach the 0.5 due time on frame 5. The five frames after that show that nothing
    // fires or completes twice.
    Frames(10);
    EXPECT_EQ(firedAt, std::vector<std::int64_t>{5});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST_F(FrameSchedulerTests, ZeroSecondTimerMeansNextFrame) {
    int fired = 0;
    auto d = scheduler.Timer(0).Subscribe([&] { ++fired; });
    // frameCount has not moved since the timer was started, so it must hold back although a delay
    // of zero is already over. Being due depends on the frame number as well as the clock.
    scheduler.Update();  // stage 4 of the frame it was started in
    EXPECT_EQ(fired, 0);
    Frame();
    EXPECT_EQ(fired, 1);
}

TEST_F(FrameSchedulerTests, ScaledTimerStopsWhileTimeScaleIsZeroAndOtherClocksRunOn) {
    std::vector<EClock> fired;
    CompositeDisposable subs;
    for (EClock clock : {EClock::Scaled, EClock::Unscaled, EClock::Real})
        scheduler.Timer(1.0, clock).Subscribe([&fired, clock] { fired.push_back(clock); }).AddTo(subs);
    timeScale = 0;
    // The real clock reaches 1.0 on frame 4 (4 x 0.25) and the unscaled one on frame 8 (8 x
    // 0.125), hence the order in `fired`. These steps are exact in binary, so no rounding shifts a
    // frame.
    for (int i = 0; i < 20; ++i) Frame(0.125, 0.25);
    EXPECT_EQ(fired, (std::vector<EClock>{EClock::Real, EClock::Unscaled}));
    timeScale = 1;
    // Seven frames bring the scaled clock to 0.875, and the eighth to exactly 1.0. The time spent
    // at scale 0 counted for nothing.
    Frames(7, 0.125);
    EXPECT_EQ(fired.size(), 2u);
    Frame(0.125);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired.back(), EClock::Scaled);
}

TEST_F(FrameSchedulerTests, DisposingCancelsATimer) {
    int fired = 0;
    auto d = scheduler.Timer(0.2).Subscribe([&] { ++fired; });
    // After one frame 0.1 of the 0.2 seconds has passed, so the timer is still pending when it is
    // disposed. The next five frames go well past its due time.
    Frame();
    d.Dispose();
    Frames(5);
    EXPECT_EQ(fired, 0);
}

TEST_F(FrameSchedulerTests, IntervalCountsOncePerPeriodWithoutBursts) {
    std::vector<std::int64_t> ticks;
    std::vector<std::int64_t> frames;
    auto d = scheduler.Interval(0.3).Subscribe([&](std::int64_t n) {
        ticks.push_back(n);
        frames.push_back(now.frameCount);
    });
    Frames(9);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 6, 9}));
    // The stall covers six whole periods of 0.3 but adds one tick, the fourth. Counting starts
    // again from there: two frames give 0.2, which is too early, and the third completes the
    // period for the fifth tick.
    Frame(2.0);  // a long stall fires once and restarts the count-down
    Frames(2);
    EXPECT_EQ(ticks.size(), 4u);
    Frame();
    EXPECT_EQ(ticks.size(), 5u);
}

TEST_F(FrameSchedulerTests, FrameDelaysCountFramesNotTime) {
    std::vector<std::int64_t> next, delayed;
    auto a = scheduler.NextFrame().Subscribe([&] { next.push_back(now.frameCount); });
    auto b = scheduler.DelayFrame(3).Subscribe([&] { delayed.push_back(now.frameCount); });
    timeScale = 0;
    // With dt and timeScale both zero no clock moves, so frameCount alone can make these fire.
    Frames(5, 0);
    EXPECT_EQ(next, std::vector<std::int64_t>{1});
    EXPECT_EQ(delayed, std::vector<std::int64_t>{3});
}

TEST_F(FrameSchedulerTests, EveryUpdateStartsNextFrameAndStopsOnDispose) {
    std::vector<std::int64_t> seen;
    // This frame passes before anyone subscribes, which shows that the count starts at 0 for the
    // subscription and is not the scheduler's own frame number.
    Frame();
    auto d = scheduler.EveryUpdate().Subscribe([&](std::int64_t n) { seen.push_back(n); });
    Frames(3);
    d.Dispose();
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(FrameSchedulerTests, ATimerStartedByAFiringOneWaitsForALaterFrame) {
    std::vector<std::int64_t> firedAt;
    // Declared outside the callback so that the handle survives it. A handle local to the callback
    // would cancel the inner timer on return.
    Disposable inner;
    auto outer = scheduler.Timer(0).Subscribe([&] {
        firedAt.push_back(now.frameCount);
        inner = scheduler.Timer(0).Subscribe([&] { firedAt.push_back(now.frameCount); });
    });
    // The outer timer fires on frame 1 and starts the inner one during that same update, yet the
    // inner one fires on frame 2. Without this wait, a zero timer that restarts itself could keep
    // one update from ending.
    Frames(3);
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(FrameSchedulerTests, AThrowingSubscriberIsLoggedAndOthersStillFire) {
    LogCapture log;
    // Console output is a static setting, so it is switched back on after the frame. The capture
    // still receives the error meanwhile.
    Log::SetConsole(false);
    int fired = 0;
    // Subscribed before the counting one, so an exception that escaped the update would keep
    // `fired` at 0.
    auto a = scheduler.NextFrame().Subscribe([] { throw std::runtime_error("boom"); });
    auto b = scheduler.NextFrame().Subscribe([&] { ++fired; });
    Frame();
    Log::SetConsole(true);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

// A node reused after an interval and a timer ended starts as a new one: the old handles (kept, not
// yet dropped) cancel nothing, it counts from its own start, fires once and completes once.
TEST_F(FrameSchedulerTests, AReusedTimerStartsAsNewFiresOnceAndOldHandlesCancelNothing) {
    std::vector<std::int64_t> ticks;
    auto interval = scheduler.Interval(0.1).Subscribe([&](std::int64_t n) { ticks.push_back(n); });
    int earlier = 0;
    auto done = scheduler.Timer(0.1).Subscribe([&] { ++earlier; });
    Frames(3);
    interval.Dispose();
    Frame();  // both nodes are free now; `done` still holds its handle
    ASSERT_EQ(ticks, (std::vector<std::int64_t>{0, 1, 2}));
    // The counter is static and earlier tests may have raised it, so the test compares it with a
    // saved value instead of a fixed number. No growth means that both new subscriptions took
    // existing nodes.
    const std::size_t made = FrameScheduler::EntriesMade();

    std::vector<std::int64_t> firedAt, counted;
    int completed = 0;
    // The delay of 0.35 falls between two frames: three give 0.3, four give 0.4. Rounding in the
    // summed clock therefore cannot change the expected start + 4.
    auto timer = scheduler.Timer(0.35).Subscribe([&] { firedAt.push_back(now.frameCount); }, [&] { ++completed; });
    auto every = scheduler.EveryUpdate().Subscribe([&](std::int64_t n) { counted.push_back(n); });
    EXPECT_EQ(FrameScheduler::EntriesMade(), made);
    const std::int64_t start = now.frameCount;
    // If this handle still reached the reused node, it would cancel the new timer and firedAt
    // would stay empty.
    done.Dispose();  // the handle of the node's last timer
    Frames(10);
    EXPECT_EQ(firedAt, std::vector<std::int64_t>{start + 4});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(earlier, 1);
    // ASSERT stops the test here on a mismatch, since front() on an empty vector is undefined.
    ASSERT_EQ(counted.size(), 10u);
    EXPECT_EQ(counted.front(), 0);
    // The timer has ended, so the one left is the EveryUpdate subscription.
    EXPECT_EQ(scheduler.ActiveCount(), 1u);
}

// A dropped subscriber's callbacks go when its timer ends or is cancelled, not when the node is reused.
TEST_F(FrameSchedulerTests, ANodeLetsGoOfItsCallbacksWhenItsTimerEnds) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    auto d = scheduler.Timer(0.1).Subscribe([held] { ++*held; });
    // The lambda's copy is now the sole owner, so `watch` expires exactly when the scheduler
    // destroys the callback.
    held.reset();
    Frame();
    EXPECT_TRUE(watch.expired());
    auto kept = std::make_shared<int>(0);
    std::weak_ptr<int> watchKept = kept;
    auto e = scheduler.DelayFrame(5).Subscribe([kept] { ++*kept; });
    kept.reset();
    // One of the five frames has passed, so the callback must still be held. This shows that the
    // later expiry comes from the cancellation.
    Frame();
    EXPECT_FALSE(watchKept.expired());
    e.Dispose();
    // A cancelled timer's callbacks have to be gone once the next frame has run. The test does not
    // ask for them to go inside Dispose itself.
    Frame();
    EXPECT_TRUE(watchKept.expired());
}

TEST(FrameSchedulerLifetime, AStreamOrHandleOutlivingItsSchedulerDoesNothing) {
    FrameTimes now;
    auto scheduler = std::make_unique<FrameScheduler>([&now] { return now; });
    int fired = 0;
    auto handle = scheduler->Timer(1).Subscribe([&] { ++fired; });
    // A stream nobody has subscribed to yet. It outlives its scheduler too, and subscribing to it
    // later has to return a handle that is already disposed.
    Observable<Unit> later = scheduler->Timer(0, EClock::Unscaled);
    scheduler.reset();
    handle.Dispose();
    auto none = later.Subscribe([&] { ++fired; });
    EXPECT_TRUE(none.IsDisposed());
    // A second scheduler on the same clock must not adopt the old stream. The clock then moves a
    // full second past the zero delay, so silence means that nothing was registered.
    FrameScheduler next([&now] { return now; });
    auto other = later.Subscribe([&] { ++fired; });
    ++now.frameCount;
    now.unscaledTime += 1;
    next.Update();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(next.ActiveCount(), 0u);
}

TEST_F(FrameSchedulerTests, DispatcherRunsPostsFromOtherThreadsOnDrainInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        EXPECT_FALSE(dispatcher.IsMainThread());
        // `i` is copied because the action runs long after the loop has ended. `ran` can be taken
        // by reference since it outlives the drain.
        for (int i = 0; i < 3; ++i) dispatcher.Post([&ran, i] { ran.push_back(i); });
    });
    // The join makes all three posts visible here before the queue is counted, and nothing may
    // have run on the worker.
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(dispatcher.PendingCount(), 3u);
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(dispatcher.IsMainThread());
}

TEST_F(FrameSchedulerTests, DispatcherActionPostedWhileDrainingRunsNextFrame) {
    int ran = 0;
    dispatcher.Post([&] {
        ++ran;
        dispatcher.Post([&] { ++ran; });
    });
    // A drain runs what was queued when it began. An action that posts itself again therefore runs
    // once per frame instead of keeping the drain going forever.
    Frame();
    EXPECT_EQ(ran, 1);
    Frame();
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace engine::rx
