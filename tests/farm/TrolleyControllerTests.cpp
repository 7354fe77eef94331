/*
 * Drives a trolley along two straight splines that meet at a junction, with a real follower and a
 * frame pump stepped by hand. StartMove sets the speed, the pump advances the frame, and the
 * controller's tick ends the run once the end offset is reached. The finish event carries the hay
 * count of the stack. A reset puts the trolley back at its start, and its ready callback waits
 * until the test releases it.
 */
#include "farm/trolley/TrolleyController.h"

#include "world/hay/IHayStackFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A bare counter behind the stack interface. Push reports completion at once and leaves the total
// alone; tests write to total directly.
class CountingStack final : public IHayStackFacade {
public:
    glm::vec3 HayUnloadPos() const override { return {}; }
    glm::vec3 HayStackTopPosition() const override { return {}; }
    int Total() const override { return total; }
    void Push(Hay&, engine::tween::Callback<void()> done) override { done(); }
    Hay* Pop(EGrass&) override { return nullptr; }
    void AddCollected(int delta) override { total += delta; }
    void SilentPush(Hay&) override { ++total; }
    void AddSkipedHay(EGrass) override { ++total; }
    void ResetHayStack() override { total = 0; }
    void SetFullState(bool) override {}
    void SetInfiniteState(bool) override {}
    int total = 0;
};

std::vector<glm::vec3> Line(glm::vec3 from, glm::vec3 step, int count) {
    std::vector<glm::vec3> p;
    for (int i = 0; i < count; ++i) p.push_back(from + step * static_cast<float>(i));
    return p;
}

class TrolleyRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Point 5 of the island line and point 0 of the platform line are both (5,0,0), so the
        // change of track causes no jump.
        junction.AddConnection(island, 5);
        junction.AddConnection(platform, 0);
        follower = &pump.TestScene().CreateGameObject("Trolley").AddComponent<engine::spline::SplineFollower>();
        follower->SetTrack(&island, 0.1);
        TrolleyConfig config;
        config.SplineEndOffset = 0.8f;
        config.SplineSpeedMultiplier = 2;
        config.ReturnAnimationDuration = 1;
        // The last hook keeps the ready callback instead of waiting for the animation, so a test
        // decides when the growth is over.
        controller = std::make_unique<TrolleyController>(TrolleyController::Collaborators{
            follower, &platform, config, &stack, [this](float, std::function<void()> ready) { pendingReady = ready; }});
        controller->Initialize();
        controller->OnFinish().Subscribe([this](int n) { finished.push_back(n); }).AddTo(subs);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The pump goes first, so the tick judges the position of this frame and not of the
            // one before.
            pump.Pump(1, 0.1);
            controller->Tick();
        }
    }

    engine::testing::FramePump pump;
    engine::spline::Spline island{Line({0, 0, 0}, {1, 0, 0}, 11)};
    engine::spline::Spline platform{Line({5, 0, 0}, {0, 0, 1}, 11)};
    engine::spline::SplineNode junction;
    engine::spline::SplineFollower* follower = nullptr;
    CountingStack stack;
    std::unique_ptr<TrolleyController> controller;
    std::function<void()> pendingReady;
    std::vector<int> finished;
    engine::rx::CompositeDisposable subs;
};

TEST_F(TrolleyRun, RunsOntoThePlatformTrackAndStopsAtTheEndOffsetWithItsHay) {
    stack.total = 7;
    controller->StartMove(2.5f);  // 5 units a second
    EXPECT_FLOAT_EQ(follower->Speed(), 5.0f);
    // Progress 0.1 is x = 1. Ten frames of 0.5 units lead to 6, one unit past the junction at 5.
    Run(10);
    EXPECT_EQ(follower->Track(), &platform);
    Run(30);
    ASSERT_EQ(finished, (std::vector<int>{7}));
    EXPECT_EQ(follower->Speed(), 0.0f);
    EXPECT_GE(follower->Progress(), 0.8);
    // One frame covers 0.5 of 10 units, or 0.05 of progress, so a stop on the first tick at or
    // past 0.8 ends near 0.85 at most.
    EXPECT_LT(follower->Progress(), 0.86);
}

TEST_F(TrolleyRun, TheResetPutsItBackAtItsStartEmptyAndReportsWhenGrown) {
    stack.total = 3;
    controller->StartMove(2.5f);
    Run(40);
    bool ready = false;
    controller->TrolleyReset([&] { ready = true; });
    EXPECT_EQ(follower->Track(), &island);
    EXPECT_DOUBLE_EQ(follower->Progress(), 0.1);
    // Track, position and stack are reset at once; the ready report alone waits for the hook.
    EXPECT_EQ(stack.total, 0);
    EXPECT_FALSE(ready);
    pendingReady();
    EXPECT_TRUE(ready);
}

TEST_F(TrolleyRun, ANodeOfOneTrackOnlyKeepsItOnItsTrack) {
    engine::spline::SplineNode lone;
    lone.AddConnection(island, 3);
    controller->StartMove(0.5f);
    Run(30);  // 3 units: over point 3, short of the junction
    EXPECT_EQ(follower->Track(), &island);
    EXPECT_TRUE(finished.empty());
}

}  // namespace
}  // namespace game
