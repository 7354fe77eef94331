// The loading veil's own canvas: on the veil's order over the HUD, screens and popups, it takes
// the presses meant for what lies under it while up, and its spinner turns on unscaled time.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeScenesManager.h"
#include "ui/Veil.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

using engine::ui::Canvas;
using engine::ui::UiBuilder;

// Checks the loading veil from outside, through its canvas, raycasts and clicks, in a pumped
// scene. A tap is applied to the input object shared with the UI system and takes effect in the
// frame pumped right after it. One test lays the veil over two buttons and lifts and lowers it
// between taps; the other sets load progress and time by hand and reads back the bar and the
// spinner.
class VeilCanvasTest : public ::testing::Test {
protected:
    VeilCanvasTest() : system(pump.App(), &input, nullptr, nullptr) {}

    // Applies press and release within one input frame, then pumps once, so the whole click is
    // handled before the call returns. The position is in window pixels, not canvas units.
    void Tap(glm::vec2 window) {
        input.BeginFrame();
        for (auto phase : {engine::EPointerPhase::Down, engine::EPointerPhase::Up}) {
            engine::InputScriptEvent e;
            e.kind = engine::InputScriptEvent::EKind::Pointer;
            e.phase = phase;
            e.position = window;
            input.Apply(e);
        }
        pump.Pump(1);
    }

    // Order matters: the UI system is given the pump's app and the input's address, so both are
    // built before it and destroyed after it.
    engine::testing::FramePump pump;
    engine::Input input;
    engine::ui::UiSystem system;
};

TEST_F(VeilCanvasTest, LiesOverEveryOtherCanvasAndTakesThePressesUntilLifted) {
    Canvas& hud = UiBuilder::CreateCanvas(pump.TestScene(), "Hud", Canvas::kHudOrder);
    Canvas& popup = UiBuilder::CreateCanvas(pump.TestScene(), "Popup", Canvas::kPopupsOrder);
    UiBuilder::CreateButton(hud.Rect(), "HudButton", {1080, 1920});
    engine::ui::Button& take = UiBuilder::CreateButton(popup.Rect(), "Take", {400, 200});
    int clicks = 0;
    auto sub = take.OnClick().Subscribe([&] { ++clicks; });
    auto& veil = pump.TestScene().CreateGameObject("Veil").AddComponent<Veil>(nullptr);
    pump.Pump(1);

    ASSERT_NE(veil.GetCanvas(), nullptr);
    EXPECT_EQ(veil.GetCanvas()->SortingOrder(), Canvas::kVeilOrder);
    EXPECT_GT(Canvas::kVeilOrder, Canvas::kPopupsOrder);
    EXPECT_GT(Canvas::kPopupsOrder, Canvas::kScreensOrder);
    EXPECT_GT(Canvas::kScreensOrder, Canvas::kHudOrder);
    EXPECT_EQ(system.Canvases().back(), veil.GetCanvas()) << "drawn last, hit first";
    engine::ui::Graphic* hit = system.Raycast({270, 480});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetGameObject().Name(), "Background");

    // Both buttons lie under this point, so without the veil the popup's button would count a
    // click.
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(system.TakesAll());

    veil.DoUnveil();
    EXPECT_FALSE(veil.GetCanvas()->GetGameObject().ActiveSelf());
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);

    veil.DoVeil(nullptr);
    EXPECT_TRUE(veil.GetCanvas()->GetGameObject().ActiveSelf());
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(VeilCanvasTest, TheSpinnerTurnsOnUnscaledTimeAndTheBarFollowsTheLoad) {
    auto scenes = std::make_shared<testing::FakeScenesManager>();
    // The second argument is the time of a full turn: 0.5 s out of 2 s gives the 90 degrees
    // expected below.
    auto& veil = pump.TestScene().CreateGameObject("Veil").AddComponent<Veil>(nullptr, 2.0f);
    veil.SetScenesManager(scenes);
    scenes->progress.SetValue(0.4f);
    ASSERT_NE(veil.ProgressFill(), nullptr);
    EXPECT_FLOAT_EQ(veil.ProgressFill()->FillAmount(), 0.4f);
    scenes->progress.SetValue(1.5f);
    EXPECT_FLOAT_EQ(veil.ProgressFill()->FillAmount(), 1.0f);

    pump.GetTime().SetTimeScale(0.0f);  // a full-screen ad does not stop the loading spinner
    pump.Pump(10, 0.05);                // half a second: a quarter turn
    ASSERT_NE(veil.Spinner(), nullptr);
    const glm::quat turned = veil.Spinner()->GetTransform().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 90.0f, 1.0f);
    // The angle reads 90 for a quarter turn either way, so the sign of the axis has to tell the
    // direction.
    EXPECT_LT(glm::axis(turned).z, 0.0f) << "clockwise on screen";

    veil.DoUnveil();
    // Half a second more would bring a running spinner to 180 degrees.
    pump.Pump(10, 0.05);
    EXPECT_EQ(veil.Spinner()->GetTransform().LocalRotation(), turned) << "still while lifted";
}

}  // namespace
}  // namespace game
