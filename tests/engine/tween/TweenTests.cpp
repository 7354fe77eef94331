/*
 * Exercises single tweens, sequences and ease curves, mostly without an application. Tweens
 * register themselves with a shared manager, and a test moves them by calling Update with a scaled
 * and an unscaled delta, by calling Advance on one tween, or by pumping frames through a
 * TweenDriver. Setters write into locals of the test, which are then compared with values worked
 * out from the elapsed time. The ease tests need no tweens: they check the curves against a table
 * of numbers, their end points, and the lookup by name.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string_view>
#include <vector>

using namespace engine;
using namespace engine::tween;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // Some tests leave endless or half-finished tweens in the shared manager. Without this they
    // would run on in the next test, writing to locals that no longer exist.
    void TearDown() override { TweenManager::Shared().KillAll(); }
};

TEST_F(TweenTest, ValueTweenReachesItsEndAndCompletesOnce) {
    // -1 lies outside the tween's range, so it cannot be mistaken for a written value.
    float value = -1;
    int completions = 0;
    auto t = DoValue(0, 10, 1.0f, [&](float v) { value = v; });
    t->SetEase(EEase::Linear).OnComplete([&] { ++completions; });
    TweenManager::Shared().Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // Ten more steps go far beyond the one-second end. The value must stay at 10 and the
    // completion must not be repeated.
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
    // The first argument is the scaled delta, the second the unscaled one.
    TweenManager::Shared().Update(0.0f, 0.5f);  // time scale 0
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndPauseStopsTheClock) {
    float value = -1;
    auto t = DoValue(0, 1, 1.0f, [&](float v) { value = v; });
    t->SetEase(EEase::Linear).SetDelay(0.5f);
    TweenManager::Shared().Update(0.4f, 0.4f);
    // Still inside the 0.5 s delay, so the setter has not been called, not even with the start
    // value.
    EXPECT_FLOAT_EQ(value, -1.0f);
    // 0.75 s in all, less the 0.5 s delay, is 0.25 s of tweening: the step that ends the delay
    // spends its remainder on the tween.
    TweenManager::Shared().Update(0.35f, 0.35f);
    EXPECT_NEAR(value, 0.25f, 1e-5);
    t->Pause();
    TweenManager::Shared().Update(0.5f, 0.5f);
    EXPECT_NEAR(value, 0.25f, 1e-5);
    t->Play();
    // The half second spent paused must not be caught up: 0.25 + 0.25 = 0.5.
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
    // Kill(true) writes the end value and calls OnComplete before it returns; a plain Kill does
    // neither.
    ta->Kill(true);
    tb->Kill();
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(completions, 1);
    // A full duration more shows that neither killed tween completes afterwards.
    TweenManager::Shared().Update(1.0f, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartLoopsWrapAndYoyoComesBack) {
    float restart = 0, yoyo = 0;
    DoValue(0, 100, 1.0f, [&](float v) { restart = v; })->SetEase(EEase::Linear).SetLoops(-1);
    DoValue(0, 100, 1.0f, [&](float v) { yoyo = v; })->SetEase(EEase::Linear).SetLoops(-1, ELoopType::Yoyo);
    // 1.25 s is a quarter into the second loop: restarting gives 25 from the start, yoyo gives 100
    // - 25 = 75. SetLoops(-1) without a type restarts.
    TweenManager::Shared().Update(1.25f, 1.25f);
    EXPECT_NEAR(restart, 25.0f, 1e-3);
    EXPECT_NEAR(yoyo, 75.0f, 1e-3);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstAdvance) {
    int completions = 0;
    auto t = DoValue(0, 1, 0.0f, [](float) {});
    t->OnComplete([&] { ++completions; });
    // Even a step of no time completes a tween of no length.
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
    // Advanced by hand, with no driver and no pumped frame. Half way through a single jump the
    // height is at its peak of 2 while x is at 5 of 10; at the end the height is back to 0.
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
    // The tween still refers to the transform that goes with this object. It has to notice the
    // loss and end itself; the zero completions below tell that apart from a normal finish.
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
    // 15 frames of 1/60 s make 0.25 s, half of the tween. The next 30 bring the total to 0.75 s,
    // past its end.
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
    // A single step that crosses a whole item: the first tween must land on its end value and the
    // callback must fire before the second tween gets its 0.5 s.
    seq->Advance(1.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    // Only the sign is checked, because the items keep the default ease, which is not linear.
    EXPECT_GT(b, 0.0f);
    EXPECT_EQ(order, std::vector<int>({1}));
    TweenManager::Shared().Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    // The items were made as tweens of their own. None may be left in the manager once the
    // sequence has ended.
    EXPECT_EQ(TweenManager::Shared().ActiveCount(), 0u);
}

// Every curve at five points, against values worked out separately from the textbook Penner
// formulas (easings.net), in double precision.
constexpr float kEaseAt[] = {0.05f, 0.25f, 0.5f, 0.75f, 0.95f};
const struct {
    const char* name;
    double expected[std::size(kEaseAt)];
} kEaseValues[] = {
    {"Linear", {0.050000, 0.250000, 0.500000, 0.750000, 0.950000}},
    {"InSine", {0.003083, 0.076120, 0.292893, 0.617317, 0.921541}},
    {"OutSine", {0.078459, 0.382683, 0.707107, 0.923880, 0.996917}},
    {"InOutSine", {0.006156, 0.146447, 0.500000, 0.853553, 0.993844}},
    {"InQuad", {0.002500, 0.062500, 0.250000, 0.562500, 0.902500}},
    {"OutQuad", {0.097500, 0.437500, 0.750000, 0.937500, 0.997500}},
    {"InOutQuad", {0.005000, 0.125000, 0.500000, 0.875000, 0.995000}},
    {"InCubic", {0.000125, 0.015625, 0.125000, 0.421875, 0.857375}},
    {"OutCubic", {0.142625, 0.578125, 0.875000, 0.984375, 0.999875}},
    {"InOutCubic", {0.000500, 0.062500, 0.500000, 0.937500, 0.999500}},
    {"InQuart", {0.000006, 0.003906, 0.062500, 0.316406, 0.814506}},
    {"OutQuart", {0.185494, 0.683594, 0.937500, 0.996094, 0.999994}},
    {"InOutQuart", {0.000050, 0.031250, 0.500000, 0.968750, 0.999950}},
    {"InQuint", {0.000000, 0.000977, 0.031250, 0.237305, 0.773781}},
    {"OutQuint", {0.226219, 0.762695, 0.968750, 0.999023, 1.000000}},
    {"InOutQuint", {0.000005, 0.015625, 0.500000, 0.984375, 0.999995}},
    {"InExpo", {0.001381, 0.005524, 0.031250, 0.176777, 0.707107}},
    {"OutExpo", {0.292893, 0.823223, 0.968750, 0.994476, 0.998619}},
    {"InOutExpo", {0.000977, 0.015625, 0.500000, 0.984375, 0.999023}},
    {"InCirc", {0.001251, 0.031754, 0.133975, 0.338562, 0.687750}},
    {"OutCirc", {0.312250, 0.661438, 0.866025, 0.968246, 0.998749}},
    {"InOutCirc", {0.002506, 0.066987, 0.500000, 0.933013, 0.997494}},
    {"InElastic", {0.000691, -0.005524, -0.015625, 0.088388, 0.353553}},
    {"OutElastic", {0.646447, 0.911612, 1.015625, 1.005524, 0.999309}},
    {"InOutElastic", {0.000977, 0.011969, 0.500000, 0.988031, 0.999023}},
    {"InBack", {-0.003916, -0.064137, -0.087698, 0.182590, 0.780591}},
    {"OutBack", {0.219409, 0.817410, 1.087697, 1.064137, 1.003916}},
    {"InOutBack", {-0.011177, -0.099682, 0.500000, 1.099682, 1.011177}},
    {"InBounce", {0.015469, 0.027344, 0.234375, 0.527344, 0.981094}},
    {"OutBounce", {0.018906, 0.472656, 0.765625, 0.972656, 0.984531}},
    {"InOutBounce", {0.005938, 0.117188, 0.500000, 0.882812, 0.994062}},
};

TEST(Ease, EveryCurveMatchesTheTextbookValues) {
    // An ease added to the table without a row of expected values fails here.
    ASSERT_EQ(std::size(kEaseValues), EaseTable().size());
    for (const auto& row : kEaseValues) {
        const auto ease = EaseFromName(row.name);
        ASSERT_TRUE(ease.has_value()) << row.name;
        for (std::size_t i = 0; i < std::size(kEaseAt); ++i)
            EXPECT_NEAR(Evaluate(*ease, kEaseAt[i]), row.expected[i], 1e-4f) << row.name << " at " << kEaseAt[i];
    }
}

// Exact comparison matters, since a bare formula may miss its end points: 2^(10t - 10) at 0 gives
// about 0.001, not 0. Only the input is clamped. Between the ends a curve may leave 0..1, as
// InBack does with about -0.064 at 0.25.
TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (const auto& [name, ease] : EaseTable()) {
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << name;
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << name;
    }
}

TEST(Ease, TheTableListsEveryEaseOnceInOrderAndNamesRoundTrip) {
    const auto table = EaseTable();
    ASSERT_EQ(table.size(), 31u);
    EXPECT_EQ(table.back().ease, EEase::InOutBounce);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The position in the table must equal the enum value, so a new ease has to go to the same
        // place in both.
        EXPECT_EQ(table[i].ease, static_cast<EEase>(i)) << table[i].name;
        EXPECT_EQ(EaseFromName(table[i].name), table[i].ease) << table[i].name;
        names.insert(table[i].name);
    }
    // The set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(names.size(), table.size());
    // The lookup is exact: case counts, and a trailing space is not trimmed.
    for (const char* unknown : {"Nope", "", "outquad", "OutQuad ", "Flash", "InOutFlash"})
        EXPECT_FALSE(EaseFromName(unknown).has_value()) << unknown;
}

}  // namespace
