// The loading veil over the scene sequence: up from the moment it wakes, following the island
// load progress, running its action while shown, and lifted on request.

#include "core/startup/IScenesManager.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeScenesManager.h"
#include "ui/Veil.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ScenesVeil, IsUpFromWakeAndFollowsTheLoadProgress) {
    engine::testing::FramePump pump;
    auto scenes = std::make_shared<testing::FakeScenesManager>();
    auto& veil = pump.TestScene().CreateGameObject("Veil").AddComponent<Veil>(nullptr);
    veil.SetScenesManager(scenes);
    EXPECT_TRUE(veil.IsShown());
    scenes->progress.SetValue(0.4f);
    EXPECT_FLOAT_EQ(veil.FillAmount(), 0.4f);

    veil.DoUnveil();
    EXPECT_FALSE(veil.IsShown());
    EXPECT_FALSE(veil.IsSpinning());

    bool shownDuringAction = false;
    veil.DoVeil([&] { shownDuringAction = veil.IsShown() && !veil.IsSpinning(); });
    EXPECT_TRUE(shownDuringAction);
    EXPECT_TRUE(veil.IsSpinning());
}

}  // namespace
}  // namespace game
