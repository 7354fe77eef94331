/*
 * Runs floating reward labels from a memory pool and checks their text, rise, fade and return. An
 * installer binds the pool in a project context, the fixture resolves it and hands it to the
 * effect, and the tests then start labels and advance time with the frame pump. The context must
 * be built before the pool is resolved, and the effect must receive the pool before its first
 * label.
 */
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PoolSettings.h"
#include "engine/di/ProjectContext.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/FramePump.h"
#include "ui/effects/RewardBillboard.h"
#include "ui/effects/UiGetRewardEffect.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct LabelPoolInstaller : engine::di::Installer {
    void InstallBindings(engine::di::Container& c) override {
        // The pool makes its labels through this factory: 30 up front, then one more whenever a
        // request finds none free.
        c.BindMemoryPool<RewardBillboard::Pool>(engine::di::PoolSettings{"",
                                                                         [](engine::Scene& s) -> engine::GameObject& {
                                                                             auto& o = s.CreateGameObject("Label");
                                                                             o.AddComponent<RewardBillboard>();
                                                                             return o;
                                                                         },
                                                                         30, engine::di::EPoolGrowth::OneAtATime,
                                                                         "RewardBillboard"});
    }
};

class RewardLabels : public ::testing::Test {
protected:
    void SetUp() override {
        context.AddInstaller<LabelPoolInstaller>();
        context.Build();
        pool = context.GetContainer().Resolve<RewardBillboard::Pool>();
        UiGetRewardEffect::Settings settings;
        // Both ends of each range are equal, so nothing is left to chance: a label rises 2 units
        // in 1 s with no delay. The fade value of 0.5 keeps it opaque for the first half.
        settings.tweenHeight = {2.0f, 2.0f};
        settings.tweenDelay = {0.0f, 0.0f};
        settings.tweenDuration = {1.0f, 1.0f};
        settings.tweenFade = 0.5f;
        effect = &scene.CreateGameObject("Effect").AddComponent<UiGetRewardEffect>(nullptr, settings);
        effect->Construct(pool);
    }
    // Labels may still be rising when a test ends. Their tweens are killed here, before the
    // members and the scene objects go away.
    void TearDown() override { engine::TweenManager::Shared().KillAll(); }

    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::Scene& scene = pump.TestScene();
    engine::di::ProjectContext context{&pump.App(), &scene};
    // Declared after the context, so this handle is released before the container that supplied
    // it.
    std::shared_ptr<RewardBillboard::Pool> pool;
    UiGetRewardEffect* effect = nullptr;
};

TEST_F(RewardLabels, ALabelShowsTheValueRisesFadesAndGoesBackToThePool) {
    // All 30 labels exist as soon as the context is built, before the first request.
    EXPECT_EQ(pool->NumTotal(), 30u);
    effect->TweenBillboard(7, {1, 1, 1}, glm::vec3(0));
    ASSERT_EQ(effect->RunningCount(), 1u);
    // The pointer stays usable after the label goes back, because the pool keeps the object. The
    // last check relies on that.
    RewardBillboard* label = effect->RunningLabels()[0];
    EXPECT_EQ(label->Text(), "+7$");
    EXPECT_EQ(pool->NumActive(), 1u);
    pump.PumpSeconds(0.25);
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);  // fading only in the last half
    // The label started at height 1 with no offset, so any greater height proves that it has
    // risen.
    EXPECT_GT(label->GetTransform().Position().y, 1.0f);
    // At 0.75 s the label is halfway through its fade. The next half second passes the 1 s end,
    // where it must leave the running list and become free in the pool.
    pump.PumpSeconds(0.5);
    EXPECT_LT(label->Alpha(), 1.0f);
    pump.PumpSeconds(0.5);
    EXPECT_EQ(effect->RunningCount(), 0u);
    EXPECT_EQ(pool->NumActive(), 0u);
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);  // ready for its next use
}

TEST_F(RewardLabels, TheStartIsSpreadInsideTheOffsetBox) {
    // The second vector gives half-sizes around the start: x may vary by 1, z by 2 and y not at
    // all. No frame is pumped, so the positions read below are the starting ones, before any rise.
    for (int i = 0; i < 20; ++i) effect->TweenBillboard(1, {0, 0, 0}, {1, 0, 2});
    for (RewardBillboard* label : effect->RunningLabels()) {
        glm::vec3 p = label->GetTransform().Position();
        EXPECT_LE(std::abs(p.x), 1.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_LE(std::abs(p.z), 2.0f);
    }
    // More labels than the pool holds: it grows one at a time.
    for (int i = 0; i < 15; ++i) effect->TweenBillboard(1, {0, 0, 0}, glm::vec3(0));
    // The first 20 labels are still out, so 20 + 15 = 35 are needed at once and the pool grows by
    // 5. Doubling would have given 60.
    EXPECT_EQ(pool->NumTotal(), 35u);
}

}  // namespace
}  // namespace game
