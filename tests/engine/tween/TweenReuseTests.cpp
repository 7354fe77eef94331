#include "engine/tween/Callback.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace engine;
using namespace engine::tween;

namespace {

class TweenReuse : public ::testing::Test {
protected:
    void TearDown() override { TweenManager::Shared().KillAll(); }
    static void Frame(float dt = 0.25f) { TweenManager::Shared().Update(dt, dt); }

    // A busy round: a looping, delayed, unscaled value tween and a sequence with items and
    // callbacks, each left half-way and killed.
    void BusyRound(int& fired) {
        auto value = DoValue(5, 7, 2.0f, [&fired](float) { ++fired; });
        value->SetEase(EEase::InOutSine)
            .SetDelay(0.1f)
            .SetLoops(-1, ELoopType::Yoyo)
            .SetUpdate(true)
            .SetAutoKill(false);
        value->OnComplete([&fired] { fired += 100; }).OnUpdate([&fired] { ++fired; }).OnKill([&fired] {
            fired += 1000;
        });
        auto sequence = MakeSequence();
        sequence->Append(DoValue(0, 1, 1.0f, [&fired](float) { ++fired; }))
            .AppendCallback([&fired] { fired += 10; })
            .AppendInterval(3.0f)
            .InsertCallback(2.0f, [&fired] { fired += 10; });
        sequence->SetLoops(3).OnComplete([&fired] { fired += 100; });
        Frame();
        Frame();
        value->Kill();
        sequence->Kill();
        Frame();
    }
};

// Tweens, sequences and callbacks made after others were killed take their storage back and start
// exactly as new ones: default settings, no items, none of the earlier callbacks.
TEST_F(TweenReuse, ATweenInReusedStorageStartsAsNewAndHearsNothingOfTheLastOne) {
    int fired = 0;
    BusyRound(fired);
    BusyRound(fired);  // the pool now holds what a round needs
    const int firedBefore = fired;
    const std::size_t made = pool::BlocksMade();

    std::vector<float> values;
    int completions = 0;
    auto value = DoValue(0, 1, 1.0f, [&](float v) { values.push_back(v); });
    auto sequence = MakeSequence();
    EXPECT_EQ(sequence->ItemCount(), 0u);
    EXPECT_EQ(sequence->Duration(), 0.0f);
    sequence->AppendCallback([&] { ++completions; });
    EXPECT_EQ(value->Duration(), 1.0f);
    EXPECT_EQ(value->FullDuration(), 1.0f);
    EXPECT_FALSE(value->IsUnscaled());
    EXPECT_TRUE(value->IsPlaying());
    value->OnComplete([&] { ++completions; });
    TweenManager::Shared().Update(0.5f, 0.0f);  // scaled time only: an unscaled leftover would not move
    for (int i = 0; i < 4; ++i) Frame(0.5f);
    EXPECT_EQ(pool::BlocksMade(), made);

    // The default ease, one loop, no delay, auto-kill: as on a fresh tween.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[0], Evaluate(EEase::OutQuad, 0.5f));
    EXPECT_FLOAT_EQ(values[1], 1.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(value->IsActive());
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_EQ(fired, firedBefore);
}

TEST_F(TweenReuse, AKilledTweenLetsGoOfItsCallbacksAndCopiesShareOneCallable) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    auto t = DoValue(0, 1, 1.0f, [held](float) { ++*held; });
    t->OnUpdate([held] { ++*held; }).OnComplete([held] { ++*held; });
    held.reset();
    Frame();
    EXPECT_FALSE(watch.expired());
    t->Kill();  // the callbacks go; the setter goes with the tween
    Frame();
    EXPECT_FALSE(watch.expired());
    t.reset();
    EXPECT_TRUE(watch.expired());

    int calls = 0;
    Callback<void()> a([&calls] { ++calls; });
    Callback<void()> b = a;
    a = nullptr;
    ASSERT_TRUE(b);
    b();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenReuse, AnEmptyFunctionMakesAnEmptyCallback) {
    std::function<void()> none;
    void (*nothing)() = nullptr;
    EXPECT_FALSE(Callback<void()>(none));
    EXPECT_FALSE(Callback<void()>(nothing));
    EXPECT_TRUE(Callback<void()>(std::function<void()>([] {})));
    // A tween given one completes and is killed without calling anything.
    auto t = DelayedCall(0.1f, none);
    t->OnUpdate(std::function<void()>()).OnKill(nothing);
    Frame();
    EXPECT_FALSE(t->IsActive());
}

}  // namespace
