/*
 * Runs coroutines on a pumped application and checks in which frame they start, resume, finish or
 * are stopped. A test starts a body through the fixture's runner or a component, steps frames with
 * the pump, then compares what the body left behind: frame numbers from Mark, or counters and
 * flags reached through pointers. The bodies get that state as parameters, because a coroutine
 * keeps copies of its parameters while a lambda's captures stay in the lambda object.
 */
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifetimeToken.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class RoutineTest : public ::testing::Test {
public:
    FramePump pump;
    // Initialised from pump, so it must stay declared after it.
    RoutineRunner& runner = pump.App().Routines();
    std::vector<uint64_t> marks;  // frame counts at which the routine reached each point

    uint64_t Frame() { return pump.GetTime().FrameCount(); }
    void Mark() { marks.push_back(Frame()); }
};

TEST_F(RoutineTest, StartRunsAtOnceAndAFrameWaitResumesNextFrame) {
    auto body = [](RoutineTest* t) -> Routine {
        t->Mark();
        co_await NextFrame();
        t->Mark();
        co_await NextFrame();
        t->Mark();
    };
    // Moves the count off zero first; the mark of 2 then shows that Start ran the body up to its
    // first wait before returning.
    pump.Pump(2);
    runner.Start(body(this));
    EXPECT_EQ(marks, (std::vector<uint64_t>{2}));
    pump.Pump(1);
    EXPECT_EQ(marks, (std::vector<uint64_t>{2, 3}));
    pump.Pump(1);
    EXPECT_EQ(marks, (std::vector<uint64_t>{2, 3, 4}));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, StartedDuringTheFrameWaitStillCostsAWholeFrame) {
    auto body = [](RoutineTest* t) -> Routine {
        co_await NextFrame();
        t->Mark();
    };
    // Started in Update of frame 1, before the routine stage: resumes in frame 2, not later in frame 1.
    HookHandle hook = pump.App().AddStageHook(FrameStage::Update, [&] {
        if (Frame() == 1) runner.Start(body(this));
    });
    pump.Pump(2);
    EXPECT_EQ(marks, (std::vector<uint64_t>{2}));
}

// With waits 0 the loop never suspends, so the mark falls in the frame the routine was started in.
Routine Leaf(RoutineTest* t, int waits) {
    for (int i = 0; i < waits; ++i) co_await NextFrame();
    t->Mark();
}

// The parent's mark comes one frame after the child's, even when the child never waited.
Routine Root(RoutineTest* t, int waits) {
    co_await Leaf(t, waits);
    t->Mark();
}

TEST_F(RoutineTest, NestedRoutineCostsAFrame) {
    struct Case {
        int childWaits;
        std::vector<uint64_t> expected;  // frame the child ends in, frame the parent resumes in
    };
    // With one wait, Leaf marks at start + 1 and Root at start + 2. Four frames are enough for the
    // longest case, which ends at start + 3.
    for (const Case& c : {Case{0, {0, 1}}, Case{1, {1, 2}}, Case{2, {2, 3}}}) {
        marks.clear();
        const uint64_t start = Frame();
        runner.Start(Root(this, c.childWaits));
        pump.Pump(4);
        // The cases share one pump, so frame numbers run on: the second starts at frame 4 and
        // marks 5 and 6, which become 1 and 2.
        for (auto& m : marks) m -= start;
        EXPECT_EQ(marks, c.expected) << "child waits " << c.childWaits;
    }
}

TEST_F(RoutineTest, ScaledWaitStopsAtTimeScaleZeroWhileRealtimeWaitGoesOn) {
    bool scaledDone = false, realDone = false;
    auto scaled = [](bool* done) -> Routine {
        co_await WaitForSeconds(0.5);
        *done = true;
    };
    auto real = [](bool* done) -> Routine {
        co_await WaitForSecondsRealtime(0.5);
        *done = true;
    };
    pump.GetTime().SetTimeScale(0.0f);
    runner.Start(scaled(&scaledDone));
    runner.Start(real(&realDone));
    // A second of real time passes the 0.5 s wait twice over, while at scale 0 the scaled wait
    // gains nothing.
    pump.PumpSeconds(1.0, 0.1);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    pump.GetTime().SetTimeScale(1.0f);
    // Back at scale 1, four frames give 0.4 s, still short of 0.5; the fifth reaches it. The time
    // spent at scale 0 must not count.
    pump.Pump(4, 0.1);
    EXPECT_FALSE(scaledDone);
    pump.Pump(1, 0.1);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, SecondsWaitEndsOnTheFrameTimeReachesIt) {
    auto body = [](RoutineTest* t) -> Routine {
        co_await WaitForSeconds(1.0);
        t->Mark();
    };
    runner.Start(body(this));
    // Ten steps of 0.1 make 1.0, so rounding in the sum must not push the wake to frame 11. The
    // extra frames let a late wake show up as a wrong number.
    pump.Pump(20, 0.1);
    EXPECT_EQ(marks, (std::vector<uint64_t>{10}));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileTestFromTheNextFrame) {
    int counter = 0;
    auto until = [](RoutineTest* t, int* c) -> Routine {
        co_await WaitUntil([c] { return *c >= 3; });
        t->Mark();
        co_await WaitWhile([c] { return *c < 5; });
        t->Mark();
    };
    // Update comes before the routine stage, so in frame n the predicates see counter == n. The
    // first wait ends at 3, the second begins there and ends at 5.
    HookHandle count = pump.App().AddStageHook(FrameStage::Update, [&] { ++counter; });
    runner.Start(until(this, &counter));
    pump.Pump(6);
    EXPECT_EQ(marks, (std::vector<uint64_t>{3, 5}));

    // Already true: still resumes only next frame.
    marks.clear();
    auto always = [](RoutineTest* t) -> Routine {
        co_await WaitUntil([] { return true; });
        t->Mark();
    };
    // Six frames have run by now, hence the expected 7.
    runner.Start(always(this));
    EXPECT_TRUE(marks.empty());
    pump.Pump(1);
    EXPECT_EQ(marks, (std::vector<uint64_t>{7}));
}

TEST_F(RoutineTest, EndOfFrameResumesInStageEightOfTheSameFrame) {
    std::vector<FrameStage> stages;
    auto body = [](RoutineTest* t, std::vector<FrameStage>* s, Application* app) -> Routine {
        // Brings the body to the routine stage of frame 1. The end-of-frame wait made there ends
        // in the same frame, but the next one is made during that stage and so costs a frame,
        // giving marks 1 and 2.
        co_await NextFrame();
        co_await WaitForEndOfFrame();
        t->Mark();
        s->push_back(app->CurrentStage());
        co_await WaitForEndOfFrame();
        t->Mark();
    };
    runner.Start(body(this, &stages, &pump.App()));
    pump.Pump(3);
    EXPECT_EQ(marks, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(stages, (std::vector<FrameStage>{FrameStage::EndOfFrame}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
    Scene& scene = pump.TestScene();
    struct Owner : Component {};
    GameObject& go = scene.CreateGameObject("Owner");
    Owner& owner = go.AddComponent<Owner>();
    GameObject& other = scene.CreateGameObject("Other");
    Owner& deactivated = other.AddComponent<Owner>();
    LifetimeToken token;

    int a = 0, b = 0, c = 0;
    auto loop = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame();
        }
    };
    // Three kinds of owner: a component whose object is destroyed, one whose object is
    // deactivated, and a bare token. Each loop counts once at Start and once in each of two
    // frames, which makes 3.
    owner.StartRoutine(loop(&a));
    deactivated.StartRoutine(loop(&b));
    runner.Start(token, loop(&c));
    pump.Pump(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 3);

    go.Destroy();
    other.SetActive(false);
    token.Dispose();
    pump.Pump(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(runner.Count(), 0u);

    // Reactivation does not bring a stopped routine back.
    other.SetActive(true);
    pump.Pump(1);
    EXPECT_EQ(b, 3);
}

TEST_F(RoutineTest, StartOnAHaltedOwnerIsRefused) {
    LogCapture capture;
    Log::SetConsole(false);
    LifetimeToken token;
    token.Dispose();
    bool ran = false;
    auto body = [](bool* r) -> Routine {
        *r = true;
        // The body has no wait, and without a co_return the lambda would not be a coroutine.
        co_return;
    };
    // The owner is already halted, so not even the first line of the body may run, and the caller
    // gets a handle that is not running.
    RoutineHandle h = runner.Start(token, body(&ran));
    Log::SetConsole(true);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Routine not started"));
}

TEST_F(RoutineTest, StopHandleStopsWithoutResumingAndRunsDestructors) {
    // Lives in the coroutine's frame, so its destructor reports when that frame is destroyed. This
    // has to happen inside Stop, before another frame is pumped.
    struct Flag {
        bool* f;
        ~Flag() { *f = true; }
    };
    bool destroyed = false, resumed = false;
    auto body = [](bool* d, bool* r) -> Routine {
        Flag flag{d};
        co_await NextFrame();
        *r = true;
    };
    RoutineHandle h = runner.Start(body(&destroyed, &resumed));
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(h.IsRunning());
    pump.Pump(2);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineTest, RoutineStoppingItselfIsSafe) {
    RoutineHandle h;
    int steps = 0;
    auto body = [](RoutineHandle* self, int* s) -> Routine {
        for (;;) {
            ++*s;
            // In step 1 Start has not returned yet and h is still empty. Step 2, in frame 1, is
            // the first that can use the handle.
            if (*s == 2) self->Stop();
            co_await NextFrame();
        }
    };
    h = runner.Start(body(&h, &steps));
    pump.Pump(5);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.IsRunning());
}

// Finished routines leave their task and frame storage for the next ones, which start as new: no
// owner of the last one (its halt stops nothing), a fresh handle, their own waits.
TEST_F(RoutineTest, ARoutineInAReusedTaskStartsAsNewAndKeepsNothingOfTheLastOne) {
    LifetimeToken token;
    int owned = 0, free = 0;
    auto loop = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame();
        }
    };
    auto once = [](int* n) -> Routine {
        ++*n;
        co_await NextFrame();
        ++*n;
    };
    RoutineHandle first = runner.Start(token, loop(&owned));
    RoutineHandle quick = runner.Start(once(&owned));
    pump.Pump(2);
    first.Stop();  // both tasks are spare now
    ASSERT_FALSE(quick.IsRunning());
    const int ownedBefore = owned;
    // The local may share its name with the namespace, since a name before :: is looked up among
    // namespaces and types alone.
    const std::size_t blocks = blocks::BlocksMade();

    RoutineHandle second = runner.Start(loop(&free));
    RoutineHandle third = runner.Start(once(&free));
    EXPECT_EQ(blocks::BlocksMade(), blocks);
    // The first handle must not take the new routine for its own, or the Stop below would end it.
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    first.Stop();  // the old handle stops nothing now
    token.Dispose();
    pump.Pump(3);
    EXPECT_TRUE(second.IsRunning());
    EXPECT_EQ(free, 2 + 1 + 3);  // both at once, the other's second step, the loop each frame
    EXPECT_EQ(owned, ownedBefore);
    second.Stop();
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, ExceptionIsLoggedEndsTheRoutineAndTheFrameGoesOn) {
    LogCapture capture;
    Log::SetConsole(false);
    auto child = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    };
    bool parentResumed = false, otherRan = false;
    // The captured child is read from the lambda object, which lives to the end of the test.
    auto parent = [child](bool* resumed) -> Routine {
        co_await child();
        *resumed = true;
    };
    auto other = [](bool* ran) -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        *ran = true;
    };
    runner.Start(parent(&parentResumed));
    runner.Start(other(&otherRan));
    // The child throws in frame 1 and the other routine finishes in frame 2, so its flag shows
    // that routines still run after the failure. The parent awaiting the child ends with it.
    pump.Pump(4);
    Log::SetConsole(true);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "routine broke"));
    EXPECT_FALSE(parentResumed);
    EXPECT_TRUE(otherRan);
    EXPECT_EQ(runner.Count(), 0u);
}

}  // namespace
}  // namespace engine::testing
