// Rewinding versus killing, loops of whole sequences, a sequence eased as one timeline, unscaled
// tweens at time scale 0, and the position shake.

#include "engine/core/GameObject.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace engine::tween {
namespace {

class TweenMore : public ::testing::Test {
protected:
    // The manager is shared by all tests, and the setters hold references to locals of a test body
    // that has already returned. A tween left alive would write through them on the next update.
    void TearDown() override { TweenManager::Shared().KillAll(); }
    testing::FramePump pump;
    // Declared after pump because it is built from pump.App(). Members are destroyed in reverse,
    // so the driver also goes before the application it was built on.
    TweenDriver driver{pump.App()};
};

TEST_F(TweenMore, RewindWritesTheStartAgainAndKeepsTheTweenAliveUnlikeKill) {
    float alpha = 1.0f;
    auto fade = DoValue(1.0f, 0.0f, 1.0f, [&](float a) { alpha = a; });
    fade->SetEase(EEase::Linear).SetAutoKill(false);
    pump.PumpSeconds(0.5);
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
    // The start value is written during this call; the check below runs before another frame is
    // pumped.
    fade->RewindToStart();
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_TRUE(fade->IsActive());
    pump.PumpSeconds(0.5);
    EXPECT_FLOAT_EQ(alpha, 1.0f) << "paused after a rewind";
    fade->Play();
    // Half a second gives 0.5 again, not 0.0: the time played before the rewind is forgotten.
    pump.PumpSeconds(0.5);
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
    fade->Kill();
    EXPECT_NEAR(alpha, 0.5f, 0.02f) << "a kill leaves the value where it is";
    EXPECT_FALSE(fade->IsActive());
}

TEST_F(TweenMore, ASequenceRewindsItsItemsToTheirStarts) {
    float alpha = 1.0f;
    auto sequence = MakeSequence();
    // The sequence completes at 1.0 s. With auto-kill on it would be dead by the time it is
    // rewound below.
    sequence->SetAutoKill(false);
    sequence->AppendInterval(0.5f);
    auto fade = DoValue(1.0f, 0.0f, 0.5f, [&](float a) { alpha = a; });
    fade->SetEase(EEase::Linear);
    sequence->Append(fade);
    pump.PumpSeconds(1.1);
    ASSERT_TRUE(sequence->IsComplete());
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    sequence->RewindToStart();
    // The fade starts only after the 0.5 s interval, yet rewinding the sequence must still put its
    // start value back.
    EXPECT_FLOAT_EQ(alpha, 1.0f);
}

TEST_F(TweenMore, AnEndlessRestartSequencePlaysItsItemsEveryLoop) {
    int fired = 0;
    float x = 0.0f;
    auto sequence = MakeSequence();
    auto move = DoValue(0.0f, 1.0f, 0.5f, [&](float v) { x = v; });
    move->SetEase(EEase::Linear);
    sequence->Append(move).AppendCallback([&] { ++fired; });
    sequence->SetLoops(-1, ELoopType::Restart);
    // A loop lasts 0.5 s, since the callback adds no length. It fires at 0.5 and 1.0 s, and 1.25 s
    // is 0.25 s into the third loop, half way through the move.
    pump.PumpSeconds(1.25);
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(x, 0.5f, 0.05f) << "the item runs again in the third loop";
    EXPECT_TRUE(sequence->IsActive());
}

TEST_F(TweenMore, AnEndlessYoyoGoesThereAndBack) {
    float x = 0.0f;
    auto t = DoValue(0.0f, 1.0f, 1.0f, [&](float v) { x = v; });
    t->SetEase(EEase::Linear).SetLoops(-1, ELoopType::Yoyo);
    // One second there and half a second back leaves x at 0.5.
    pump.PumpSeconds(1.5);
    EXPECT_NEAR(x, 0.5f, 0.03f);
    // At 1.95 s the way back is almost done: 1 - 0.95 = 0.05.
    pump.PumpSeconds(0.45);
    EXPECT_NEAR(x, 0.05f, 0.03f);
    // At 2.45 s the third loop is running forwards again, 0.45 in. The tolerances leave room for
    // whole frames not adding up to the exact time.
    pump.PumpSeconds(0.5);
    EXPECT_NEAR(x, 0.45f, 0.05f);
}

// The sequence's own ease bends its whole timeline: at half time, in-quad is a quarter in.
TEST_F(TweenMore, ASequenceIsEasedAsOneTimeline) {
    float a = 0.0f, b = 0.0f;
    auto sequence = MakeSequence();
    auto first = DoValue(0.0f, 1.0f, 1.0f, [&](float v) { a = v; });
    first->SetEase(EEase::Linear);
    auto second = DoValue(0.0f, 1.0f, 1.0f, [&](float v) { b = v; });
    second->SetEase(EEase::Linear);
    sequence->Append(first).Append(second);
    sequence->SetEase(EEase::InQuad);
    pump.PumpSeconds(1.0);
    EXPECT_NEAR(a, 0.5f, 0.03f) << "a quarter of two seconds is half the first item";
    // The second item begins at 1.0 s of eased time. In-quad reaches that only after 2 *
    // sqrt(0.5), about 1.41 real seconds.
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(TweenMore, UnscaledTweensRunWhileTheClockIsHeld) {
    float scaled = 0.0f, unscaled = 0.0f;
    DoValue(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; })->SetEase(EEase::Linear);
    DoValue(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; })->SetEase(EEase::Linear).SetUpdate(true);
    // Frames keep coming at scale 0, but their scaled delta is zero; only the tween with
    // SetUpdate(true) moves.
    pump.GetTime().SetTimeScale(0.0f);
    pump.PumpSeconds(0.5);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 0.03f);
}

TEST_F(TweenMore, InsertAtATimeStartsThereWhateverWasAppended) {
    float x = 0.0f;
    auto sequence = MakeSequence();
    sequence->AppendInterval(2.0f);
    auto late = DoValue(0.0f, 1.0f, 0.5f, [&](float v) { x = v; });
    late->SetEase(EEase::Linear);
    // The interval already fills 0 to 2 s, but the insert time counts from the start of the
    // sequence, not from its end. At 0.75 s the item is 0.25 s into its 0.5 s, so x is 0.5.
    sequence->Insert(0.5f, late);
    pump.PumpSeconds(0.45);
    EXPECT_FLOAT_EQ(x, 0.0f);
    pump.PumpSeconds(0.3);
    EXPECT_NEAR(x, 0.5f, 0.05f);
}

// --- Shake

class Shake : public TweenMore {
protected:
    GameObject& go = pump.TestScene().CreateGameObject("Shaken");
};

TEST_F(Shake, StaysWithinTheStrengthShrinksAndEndsWhereItBegan) {
    go.GetTransform().SetLocalPosition({1, 2, 3});
    // The strength is given per axis; with 0 for z the object must not move along it at all.
    auto shake = DoShakePosition(go.GetTransform(), 1.0f, {0.5f, 0.5f, 0.0f}, 10, 0.5f);
    // The largest offsets seen in the first 20 frames and in the other 40. Peaks are compared
    // because a single frame may fall where the shake crosses its centre.
    float early = 0.0f, late = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        pump.Pump(1, 1.0 / 60.0);
        const glm::vec3 offset = go.GetTransform().LocalPosition() - glm::vec3(1, 2, 3);
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(offset.y), 0.5f + 1e-4f);
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        (frame < 20 ? early : late) = std::max(frame < 20 ? early : late, glm::length(offset));
    }
    // Sixty steps of 1/60 may sum to slightly less than 1 s, so two spare frames make sure the
    // shake is over.
    pump.Pump(2);
    // Compared exactly: the end has to restore the starting position itself, not come close to it.
    EXPECT_EQ(go.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_GT(early, late * 1.2f) << "the jolts shrink";
}

TEST_F(Shake, FullElasticitySwingsBackTheWayItCameAndVibratoCountsTheJolts) {
    // Built directly and asked for offsets by timeline fraction, so neither frames nor the
    // transform's movement play a part.
    ShakeTween shake(go.GetTransform(), {1, 0, 0}, 6, 1.0f, 1.0f);
    int flips = 0;
    float previous = 0.0f;
    // Six jolts divide the timeline into seven slices, the last of which returns to rest. The
    // first peak is the measure for the others.
    const float first = std::abs(shake.OffsetAt(1.0f / 7.0f).x);
    ASSERT_GT(first, 0.0f);
    for (int i = 1; i <= 6; ++i) {
        // Each jolt's peak lies at the end of its slice of the timeline; each is smaller by the
        // same step and, swinging back, goes the other way.
        const float x = shake.OffsetAt(static_cast<float>(i) / 7.0f).x;
        // The peaks fall by a sixth of the first each time: 1, 5/6, 4/6, down to 1/6 for the last
        // jolt.
        EXPECT_NEAR(std::abs(x), first * (1.0f - static_cast<float>(i - 1) / 6.0f), 1e-4f) << i;
        if (i > 1 && (x > 0) != (previous > 0)) ++flips;
        previous = x;
    }
    // Six peaks on alternating sides change sign five times; the first has nothing before it to
    // compare with.
    EXPECT_EQ(flips, 5);
    EXPECT_EQ(shake.OffsetAt(1.0f), glm::vec3(0.0f));
}

}  // namespace
}  // namespace engine::tween
