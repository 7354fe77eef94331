#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::tween;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void TearDown() override { TweenManager::Shared().KillAll(); }
};

TEST_F(TweenTest, ValueTweenReachesItsEndAndCompletesOnce) {
    float value = -1;
    int completions = 0;
    auto t = DoValue(0, 10, 1.0f, [&](float v) { value = v; });
    t->SetEase(EEase::Linear).OnComplete([&] { ++completions; });
    TweenManager::Shared().Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    for (int i = 0; i < 10; ++i) TweenManager::Shared().Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(TweenManager::Shared().ActiveCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheScaledDelta) {
    float scaled = 0, unscaled = 0;
    DoValue(0, 1, 1.0f, [&](float v) { scaled = v; })->SetEase(EEase::Linear);
    DoValue(0, 1, 1.0f, [&](float v) { unscaled = v; })->SetEase(EEase::Linear).SetUpdate(true);
    TweenManager::Shared().Update(0.0f, 0.5f);  // time scale 0
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndPauseStopsTheClock) {
    float value = -1;
    auto t = DoValue(0, 1, 1.0f, [&](float v) { value = v; });
    t->SetEase(EEase::Linear).SetDelay(0.5f);
    TweenManager::Shared().Update(0.4f, 0.4f);
    EXPECT_FLOAT_EQ(value, -1.0f);
    TweenManager::Shared().Update(0.35f, 0.35f);
    EXPECT_NEAR(value, 0.25f, 1e-5);
    t->Pause();
    TweenManager::Shared().Update(0.5f, 0.5f);
    EXPECT_NEAR(value, 0.25f, 1e-5);
    t->Play();
    TweenManager::Shared().Update(0.25f, 0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-5);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndKillAloneDoesNot) {
    float a = 0, b = 0;
    int completions = 0;
    auto ta = DoValue(0, 5, 1.0f, [&](float v) { a = v; });
    ta->OnComplete([&] { ++completions; });
    auto tb = DoValue(0, 5, 1.0f, [&](float v) { b = v; });
    tb->OnComplete([&] { ++completions; });
    ta->Kill(true);
    tb->Kill();
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(completions, 1);
    TweenManager::Shared().Update(1.0f, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartLoopsWrapAndYoyoComesBack) {
    float restart = 0, yoyo = 0;
    DoValue(0, 100, 1.0f, [&](float v) { restart = v; })->SetEase(EEase::Linear).SetLoops(-1);
    DoValue(0, 100, 1.0f, [&](float v) { yoyo = v; })->SetEase(EEase::Linear).SetLoops(-1, ELoopType::Yoyo);
    TweenManager::Shared().Update(1.25f, 1.25f);
    EXPECT_NEAR(restart, 25.0f, 1e-3);
    EXPECT_NEAR(yoyo, 75.0f, 1e-3);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstAdvance) {
    int completions = 0;
    auto t = DoValue(0, 1, 0.0f, [](float) {});
    t->OnComplete([&] { ++completions; });
    t->Advance(0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, JumpArrivesAndPeaksAtItsPower) {
    engine::testing::FramePump pump;
    Scene& scene = pump.TestScene();
    GameObject& go = scene.CreateGameObject("piece");
    go.GetTransform().SetPosition({0, 0, 0});
    auto jump = DoJump(go.GetTransform(), {10, 0, 0}, 2.0f, 1, 1.0f);
    jump->SetEase(EEase::Linear);
    jump->Advance(0.5f);
    EXPECT_NEAR(go.GetTransform().Position().x, 5.0f, 1e-4);
    EXPECT_NEAR(go.GetTransform().Position().y, 2.0f, 1e-4);
    jump->Advance(0.5f);
    EXPECT_NEAR(go.GetTransform().Position().x, 10.0f, 1e-4);
    EXPECT_NEAR(go.GetTransform().Position().y, 0.0f, 1e-4);
    EXPECT_TRUE(jump->IsComplete());
}

TEST_F(TweenTest, ATweenDiesQuietlyWithItsTarget) {
    engine::testing::FramePump pump;
    TweenDriver driver(pump.App());
    Scene& scene = pump.TestScene();
    GameObject& go = scene.CreateGameObject("piece");
    int completions = 0;
    auto move = DoMove(go.GetTransform(), {1, 0, 0}, 1.0f);
    move->OnComplete([&] { ++completions; });
    go.Destroy();
    pump.Pump(120);
    EXPECT_FALSE(move->IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, DriverAdvancesTweensInTheFrame) {
    engine::testing::FramePump pump;
    TweenDriver driver(pump.App());
    float value = 0;
    DoValue(0, 1, 0.5f, [&](float v) { value = v; })->SetEase(EEase::Linear);
    pump.Pump(15, 1.0 / 60.0);
    EXPECT_NEAR(value, 0.5f, 1e-3);
    pump.Pump(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, SequenceRunsItemsInOrderAndAdvancingJumpsInside) {
    std::vector<int> order;
    float a = 0, b = 0;
    auto seq = MakeSequence();
    seq->Append(DoValue(0, 1, 1.0f, [&](float v) { a = v; }));
    seq->AppendCallback([&] { order.push_back(1); });
    seq->Append(DoValue(0, 1, 1.0f, [&](float v) { b = v; }));
    seq->OnComplete([&] { order.push_back(2); });
    EXPECT_FLOAT_EQ(seq->Duration(), 2.0f);
    seq->Advance(1.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_GT(b, 0.0f);
    EXPECT_EQ(order, std::vector<int>({1}));
    TweenManager::Shared().Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    EXPECT_EQ(TweenManager::Shared().ActiveCount(), 0u);
}

TEST_F(TweenTest, EaseNamesAndEnds) {
    for (EEase e : {EEase::Linear, EEase::OutQuad, EEase::InOutSine, EEase::OutBounce, EEase::InOutCubic}) {
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-5);
    }
    EXPECT_EQ(EaseFromName("OutQuad"), EEase::OutQuad);
    EXPECT_FALSE(EaseFromName("Nope").has_value());
}

}  // namespace
