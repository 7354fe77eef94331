/*
 * Drives asynchronous scene loads and unloads and checks when they take effect. A test requests
 * operations, pumps frames, then looks at the operation, the scene list and the recorded events.
 * Requests wait for the scene stage of the next frame and run in the order made; several short
 * ones can finish in one frame, while a load with extra build steps spreads over more. The fixture
 * registers "Level", which logs its build and holds a Recorder, and "Empty", which builds nothing.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    Events events;  // outlives the pump: shutdown still records
    FramePump pump;
    SceneManager& scenes = pump.App().Scenes();

    void SetUp() override {
        Log::SetConsole(false);
        scenes.RegisterScene("Level", [this](Scene& s) {
            events.push_back("build");
            GameObject& go = s.CreateGameObject("Hero");
            go.AddComponent<Recorder>(events, "Hero");
        });
        scenes.RegisterScene("Empty", [](Scene&) {});
    }
    // The console switch is global, so it has to be put back for the tests that follow.
    void TearDown() override { Log::SetConsole(true); }
};

TEST_F(SceneManagerTest, LoadTakesAFrameAndCompletesInTheSceneStage) {
    auto op = scenes.LoadSceneAsync("Level");
    int completions = 0;
    // The operation is marked done and the scene counts as loaded before the callback is called,
    // so a callback can use the scene directly.
    op->OnCompleted([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.IsDone());
        EXPECT_TRUE(scenes.IsLoaded("Level"));
        EXPECT_EQ(pump.App().CurrentStage(), FrameStage::SceneOperations);
    });
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    EXPECT_FALSE(scenes.IsLoaded("Level"));

    pump.Pump(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    // Objects wake when the load completes, then live like any other.
    EXPECT_EQ(events, (Events{"build", "Hero.Awake", "Hero.OnEnable"}));
    EXPECT_EQ(scenes.ActiveScene(), scenes.GetSceneByName("Level"));

    bool late = false;
    // Added after completion, a callback is called at once, within OnCompleted, without another
    // frame.
    op->OnCompleted([&](AsyncOperation&) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(SceneManagerTest, RequestDuringTheFrameStillWaitsForTheNextFrame) {
    std::shared_ptr<AsyncOperation> op;
    HookHandle request = pump.App().AddStageHook(FrameStage::Update, [&] {
        // The hook runs in both frames; without the check, frame 2 would replace op with a new
        // request that is not done yet.
        if (!op) op = scenes.LoadSceneAsync("Empty");
    });
    pump.Pump(1);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    pump.Pump(1);
    EXPECT_TRUE(op->IsDone());
}

TEST_F(SceneManagerTest, OperationsRunInRequestOrder) {
    Events order;
    scenes.LoadSceneAsync("Level")->OnCompleted([&](AsyncOperation&) { order.push_back("load Level"); });
    scenes.LoadSceneAsync("Empty")->OnCompleted([&](AsyncOperation&) { order.push_back("load Empty"); });
    // Level is not loaded when this is asked for, but its load is ahead in the queue, so the
    // unload is accepted and all three finish in one frame.
    scenes.UnloadSceneAsync("Level")->OnCompleted([&](AsyncOperation& o) {
        EXPECT_FALSE(o.Failed());
        order.push_back("unload Level");
    });
    pump.Pump(1);
    EXPECT_EQ(order, (Events{"load Level", "load Empty", "unload Level"}));
    EXPECT_FALSE(scenes.IsLoaded("Level"));
    EXPECT_EQ(scenes.GetSceneByName("Level"), nullptr);
    EXPECT_EQ(scenes.ActiveScene(), scenes.GetSceneByName("Empty"));
}

TEST_F(SceneManagerTest, UnloadBegunMeansNotLoadedAndObjectsGoAtCompletion) {
    scenes.LoadSceneAsync("Level");
    pump.Pump(1);
    Scene* level = scenes.GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    Ref<GameObject> hero(level->Find("Hero"));
    events.clear();

    auto op = scenes.UnloadSceneAsync("Level");
    // The scene counts as unloaded from the request on, although its objects live until the
    // operation completes.
    EXPECT_FALSE(scenes.IsLoaded("Level"));
    EXPECT_FALSE(level->IsLoaded());
    EXPECT_TRUE(hero);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);

    // Zero time means no fixed step, so no FixedUpdate is recorded. Hero still gets Start and
    // Update in its last frame, and is gone before LateUpdate.
    pump.Pump(1, 0.0);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(hero);
    EXPECT_EQ(events, (Events{"Hero.Start", "Hero.Update", "Hero.OnDisable", "Hero.OnDestroy"}));
    EXPECT_EQ(scenes.SceneCount(), 0u);
}

TEST_F(SceneManagerTest, BuilderStepsSpreadTheLoadAndReportProgress) {
    // The builder itself counts as the first step, and it adds two more: progress reads 1/3 after
    // the first frame, 2/3 after the second and 1 after the third.
    scenes.RegisterScene("Big", [](Scene& s) {
        s.CreateGameObject("Step0");
        s.AddBuildStep([](Scene& sc) { sc.CreateGameObject("Step1"); });
        s.AddBuildStep([](Scene& sc) { sc.CreateGameObject("Step2"); });
    });
    auto big = scenes.LoadSceneAsync("Big");
    // Queued behind a load of several frames; the fourth pump leaves room for it to finish.
    auto after = scenes.LoadSceneAsync("Empty");
    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        pump.Pump(1);
        progress.push_back(big->Progress());
    }
    EXPECT_NEAR(progress[0], 1.0f / 3.0f, 1e-5);
    EXPECT_NEAR(progress[1], 2.0f / 3.0f, 1e-5);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
    EXPECT_TRUE(big->IsDone());
    EXPECT_TRUE(after->IsDone());
    Scene* s = scenes.GetSceneByName("Big");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ObjectCount(), 3u);
    EXPECT_TRUE(s->Find("Step2")->ActiveInHierarchy());
}

TEST_F(SceneManagerTest, ObjectsOfALoadingSceneStayAsleepUntilItLoads) {
    scenes.RegisterScene("Slow", [this](Scene& s) {
        s.CreateGameObject("Early").AddComponent<Recorder>(events, "Early");
        // Does nothing but stretch the load to two frames, so the state in between can be looked
        // at.
        s.AddBuildStep([](Scene&) {});
    });
    auto op = scenes.LoadSceneAsync("Slow");
    pump.Pump(1);
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(scenes.IsLoaded("Slow"));
    // A scene being built can already be found by name, so finding it does not prove that it is
    // loaded.
    EXPECT_NE(scenes.GetSceneByName("Slow"), nullptr);
    pump.Pump(1);
    EXPECT_EQ(events, (Events{"Early.Awake", "Early.OnEnable"}));
}

TEST_F(SceneManagerTest, UnknownSceneAndUnloadOfUnloadedSceneFailClearly) {
    LogCapture capture;
    auto load = scenes.LoadSceneAsync("Nowhere");
    auto unload = scenes.UnloadSceneAsync("Empty");
    // Both errors are logged at the request, before a frame is pumped. The callers still get
    // operations, which end as failed.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'Nowhere'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'Empty': it is not loaded"));
    pump.Pump(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(unload->Failed());
    EXPECT_FALSE(scenes.IsLoaded("Nowhere"));
}

TEST_F(SceneManagerTest, UnloadQueuedBehindItsLoadWaitsForIt) {
    auto load = scenes.LoadSceneAsync("Level");
    auto unload = scenes.UnloadSceneAsync("Level");
    pump.Pump(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(unload->Failed());
    EXPECT_EQ(scenes.GetSceneByName("Level"), nullptr);
}

TEST_F(SceneManagerTest, ThrowingBuilderFailsTheLoadAndLeavesNoScene) {
    LogCapture capture;
    // Throws with one object already made, so the half-built scene has to be removed again. The
    // exception ends up in the log and the failed operation, not in Pump.
    scenes.RegisterScene("Broken", [](Scene& s) {
        s.CreateGameObject("Half");
        throw std::runtime_error("missing layout");
    });
    auto op = scenes.LoadSceneAsync("Broken");
    pump.Pump(1);
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(scenes.GetSceneByName("Broken"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "missing layout"));
}

TEST_F(SceneManagerTest, ActiveSceneMovesOnWhenItsSceneUnloads) {
    // Fetched first, so that another scene is there to become active.
    Scene& test = pump.TestScene();
    scenes.LoadSceneAsync("Empty");
    pump.Pump(1);
    Scene* empty = scenes.GetSceneByName("Empty");
    ASSERT_TRUE(scenes.SetActiveScene(*empty));
    scenes.UnloadSceneAsync("Empty");
    EXPECT_EQ(scenes.ActiveScene(), &test);  // moves as soon as the unload begins
    pump.Pump(1);
    EXPECT_EQ(scenes.ActiveScene(), &test);
}

}  // namespace
}  // namespace engine::testing
