/*
 * Pins down what runs in which order within a frame. Components, routines and stage hooks append
 * strings to one shared event list; a test sets up its objects, clears the list, pumps a frame of
 * a chosen length and compares the list with the expected sequence. Other tests count calls to
 * cover hooks that are added, removed or throw while a frame runs, and how quitting and the frame
 * limit end Run. The last one checks which Application counts as current.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class FrameOrderTest : public ::testing::Test {
protected:
    Events events;  // outlives the pump: shutdown still records
    FramePump pump;
    // Declared after the pump because members are destroyed in reverse order: the handles go
    // first, while the pump they were taken from still exists.
    std::vector<HookHandle> hooks;  // plugged in for the whole test

    void Hook(FrameStage stage, std::function<void()> fn, int order = 0) {
        hooks.push_back(pump.App().AddStageHook(stage, std::move(fn), order));
    }

    void HookAll() {
        const FrameStage stages[] = {FrameStage::PlatformEvents, FrameStage::FixedSteps,      FrameStage::Update,
                                     FrameStage::Scheduler,      FrameStage::SceneOperations, FrameStage::LateUpdate,
                                     FrameStage::Render,         FrameStage::EndOfFrame};
        // The names carry the enum's numeric value, so the expected lists depend on PlatformEvents
        // being 1 and the stages being numbered in frame order.
        for (FrameStage s : stages)
            Hook(s, [this, s] { events.push_back("hook" + std::to_string(static_cast<int>(s))); });
    }
};

// The coroutine keeps just a reference to the list across its waits, so the list must outlive the
// routine.
Routine FrameWaiter(Events& events) {
    co_await NextFrame();
    events.push_back("routine.frame");
    co_await WaitForEndOfFrame();
    events.push_back("routine.endOfFrame");
}

TEST_F(FrameOrderTest, EveryStageRunsInOrderWithComponentsRoutinesAndHooks) {
    Scene& scene = pump.TestScene();
    pump.App().Scenes().RegisterScene("Other", [](Scene&) {});
    GameObject& go = scene.CreateGameObject("A");
    auto& rec = go.AddComponent<Recorder>(events, "A");
    HookAll();
    rec.StartRoutine(FrameWaiter(events));
    pump.App().Scenes().LoadSceneAsync("Other")->OnCompleted(
        [this](AsyncOperation&) { events.push_back("sceneLoaded"); });
    // Drops whatever the setup recorded, so the comparison covers the pumped frame alone.
    events.clear();

    pump.Pump(1, 0.02);  // exactly one fixed step

    // Hooks of order 0 run after their stage's own work. That is why routine.frame stands before
    // hook4, the Scheduler's hook, and sceneLoaded before hook5, that of SceneOperations.
    const Events expected = {
        "hook1", "A.Start",     "A.FixedUpdate", "hook2",        "A.Update", "hook3", "routine.frame",
        "hook4", "sceneLoaded", "hook5",         "A.LateUpdate", "hook6",    "hook7", "routine.endOfFrame",
        "hook8",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(FrameOrderTest, DeferredDestroyRunsAfterEndOfFrameHooks) {
    Scene& scene = pump.TestScene();
    GameObject& go = scene.CreateGameObject("A");
    go.AddComponent<Recorder>(events, "A");
    pump.Pump(1);
    Hook(FrameStage::EndOfFrame, [this] { events.push_back("hook8"); });
    Hook(FrameStage::Update, [&] { go.Destroy(); });
    events.clear();
    // A frame of zero length runs no fixed step, which keeps A.FixedUpdate out of the list.
    pump.Pump(1, 0.0);
    // Destroy was called during Update, yet the object still gets its LateUpdate in that frame.
    const Events expected = {"A.Update", "A.LateUpdate", "hook8", "A.OnDisable", "A.OnDestroy"};
    EXPECT_EQ(events, expected);
}

TEST_F(FrameOrderTest, NegativeOrderHooksRunBeforeTheStageWork) {
    Scene& scene = pump.TestScene();
    scene.CreateGameObject("A").AddComponent<Recorder>(events, "A");
    pump.Pump(1, 0.0);
    // Registered as 5, -1, 0, so that a list kept in order of registration would fail.
    Hook(
        FrameStage::Update, [this] { events.push_back("after"); }, 5);
    Hook(
        FrameStage::Update, [this] { events.push_back("before"); }, -1);
    Hook(
        FrameStage::Update, [this] { events.push_back("after0"); }, 0);
    events.clear();
    pump.Pump(1, 0.0);
    const Events expected = {"before", "A.Update", "after0", "after", "A.LateUpdate"};
    EXPECT_EQ(events, expected);
}

TEST_F(FrameOrderTest, FixedStepHooksRunOncePerStep) {
    int steps = 0;
    Hook(FrameStage::FixedSteps, [&] {
        // Inside a step, DeltaTime is the step length of 0.02 and not the 0.07 of the frame.
        EXPECT_TRUE(pump.GetTime().InFixedStep());
        EXPECT_FLOAT_EQ(pump.GetTime().DeltaTime(), 0.02f);
        ++steps;
    });
    pump.Pump(1, 0.07);  // 3 steps, 0.01 left over
    EXPECT_EQ(steps, 3);
    pump.Pump(1, 0.01);  // leftover makes a fourth
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(pump.GetTime().InFixedStep());
}

TEST_F(FrameOrderTest, RemovedHookNeverRunsAgainAndAddedDuringItsStageWaitsAFrame) {
    int a = 0, b = 0;
    HookHandle added;
    HookHandle h = pump.App().AddStageHook(FrameStage::Update, [&] {
        ++a;
        // The guard adds the second hook once. It joins Update while Update is running, so b stays
        // 0 in that frame.
        if (!added.IsAttached()) added = pump.App().AddStageHook(FrameStage::Update, [&] { ++b; });
    });
    pump.Pump(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    pump.Pump(1);
    EXPECT_EQ(b, 1);
    h.Remove();
    added.Remove();
    pump.Pump(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(h.IsAttached());
}

TEST_F(FrameOrderTest, HookRemovingItselfWhileRunningIsSafe) {
    int runs = 0;
    HookHandle h;
    h = pump.App().AddStageHook(FrameStage::Scheduler, [&] {
        ++runs;
        // The callable is still executing when its own handle removes it.
        h.Remove();
    });
    pump.Pump(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(FrameOrderTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    Log::SetConsole(false);
    bool later = false;
    Hook(FrameStage::Update, [] { throw std::runtime_error("boom"); });
    Hook(FrameStage::LateUpdate, [&] { later = true; });
    pump.Pump(1);
    // The console switch is shared by the whole program, so it is turned back on for later tests.
    Log::SetConsole(true);
    EXPECT_TRUE(later);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
}

TEST_F(FrameOrderTest, QuitHandlersRunOnceAtTheEndOfTheFrameAndRunStops) {
    int quits = 0;
    bool endOfFrameSeen = false;
    hooks.push_back(pump.App().AddQuitHandler([&] {
        ++quits;
        EXPECT_TRUE(endOfFrameSeen);
    }));
    Hook(FrameStage::Update, [&] {
        // FrameCount is already 1 during the first frame, so quitting at 3 ends the third frame
        // and Run returns 3.
        if (pump.GetTime().FrameCount() == 3) pump.App().Quit();
    });
    Hook(FrameStage::EndOfFrame, [&] { endOfFrameSeen = pump.App().IsQuitting(); });
    uint64_t frames = pump.App().Run(100);
    EXPECT_EQ(frames, 3u);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(pump.App().IsQuitting());
    // Running again after the quit must not call the handlers a second time.
    pump.App().Run(5);
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameOrderTest, RunStopsAtTheFrameLimit) {
    EXPECT_EQ(pump.App().Run(7), 7u);
    EXPECT_EQ(pump.GetTime().FrameCount(), 7u);
    EXPECT_FALSE(pump.App().IsQuitting());
}

TEST(ApplicationCurrent, IsTheLatestLiveApplication) {
    EXPECT_EQ(Application::Current(), nullptr);
    {
        Application a(std::make_unique<FixedStepClock>());
        EXPECT_EQ(Application::Current(), &a);
        {
            Application b(std::make_unique<FixedStepClock>());
            EXPECT_EQ(Application::Current(), &b);
            // Makes the older application current, so that the end of b's scope shows that
            // destroying one which is not current leaves the current one in place.
            a.MakeCurrent();
            EXPECT_EQ(Application::Current(), &a);
        }
        EXPECT_EQ(Application::Current(), &a);
    }
    EXPECT_EQ(Application::Current(), nullptr);
    EXPECT_THROW(Application::Require(), std::logic_error);
}

}  // namespace
}  // namespace engine::testing
