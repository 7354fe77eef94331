// The loading veil over the scene sequence: up from the moment it wakes, following the island
// load progress, running its action while shown, and lifted on request.

#include "core/startup/IScenesManager.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/UiSystem.h"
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

// Up, the veil covers the interface: the joystick and the buttons under it hear of no press.
TEST(ScenesVeil, TakesEveryPressFromWakeUntilTheFirstUnveil) {
    engine::testing::FramePump pump;
    engine::ui::UiSystem ui(pump.App(), nullptr, nullptr, nullptr);
    auto& veil = pump.TestScene().CreateGameObject("Veil").AddComponent<Veil>(nullptr);
    pump.Pump(3);
    EXPECT_TRUE(veil.IsShown());
    EXPECT_TRUE(ui.TakesAll());
    veil.DoUnveil();
    EXPECT_FALSE(ui.TakesAll());
    veil.DoUnveil();  // twice changes nothing
    EXPECT_FALSE(ui.TakesAll());
    veil.DoVeil(nullptr);
    veil.DoVeil(nullptr);
    EXPECT_TRUE(ui.TakesAll());
    veil.DoUnveil();
    EXPECT_FALSE(ui.TakesAll()) << "one cover however often it was veiled";
    veil.DoVeil(nullptr);
    veil.GetGameObject().Destroy();
    pump.Pump(1);
    EXPECT_FALSE(ui.TakesAll()) << "a destroyed veil covers nothing";
}

}  // namespace
}  // namespace game
