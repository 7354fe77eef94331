// The on-screen joystick's look: a ring and a knob on a canvas of their own under the HUD, shown
// only while the stick is held, and the fader through which the HUD hides them with the rest of
// the interface.

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/FramePump.h"
#include "ui/JoystickView.h"
#include "ui/hud/HudView.h"
#include "ui/widgets/UIJoystickVisibilitySetter.h"

#include <gtest/gtest.h>

#include <array>

namespace game {
namespace {

// Feeds scripted pointer events to a real joystick and checks where its view draws the ring and
// knob, and with what alpha. An event goes into the input, one frame is run, and the joystick and
// its view are then read back. The fader tests leave the pointer alone and change the alpha, first
// through the fader itself and then through a HUD that was handed it. Positions are compared in
// window pixels with y down, the same space the pointer events use.
class JoystickLook : public ::testing::Test {
protected:
    JoystickLook() : system(pump.App(), &input, nullptr, nullptr) {
        engine::GameObject& object = pump.TestScene().CreateGameObject("Joystick");
        stick = &object.AddComponent<engine::Joystick>(&input);
        view = &object.AddComponent<JoystickView>(*stick, nullptr);
        // Nothing in this fixture adds a fader, so it has to come with the components just added;
        // a test asserts that it is not null.
        fader = object.GetComponent<UIJoystickVisibilitySetter>();
    }

    void Pointer(engine::EPointerPhase phase, glm::vec2 window) {
        // The input frame is opened before the event is applied, and the frame that reads it is
        // pumped last; in another order the stick could miss the press or see it a frame late.
        input.BeginFrame();
        engine::InputScriptEvent e;
        e.kind = engine::InputScriptEvent::EKind::Pointer;
        e.phase = phase;
        e.position = window;
        input.Apply(e);
        pump.Pump(1);
    }

    // The centre of an image in window pixels (y down).
    glm::vec2 WindowCentre(const engine::ui::Image& image) {
        std::array<glm::vec3, 4> c;
        image.Rect()->GetWorldCorners(c);
        const glm::vec2 screen = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        // Turns y up into y down: on a screen 1000 high, a centre at 400 becomes 600.
        return {screen.x, system.ScreenSize().y - screen.y};
    }

    engine::testing::FramePump pump;
    // Declared before the interface, which keeps company with its address: it is built earlier and
    // destroyed later.
    engine::Input input;
    engine::ui::UiSystem system;
    engine::Joystick* stick = nullptr;
    JoystickView* view = nullptr;
    UIJoystickVisibilitySetter* fader = nullptr;
};

TEST_F(JoystickLook, TheRingAndKnobShowOnlyWhileTheStickIsHeldAndTheKnobStaysOnTheRing) {
    ASSERT_NE(view->Background(), nullptr);
    ASSERT_NE(view->Handle(), nullptr);
    EXPECT_EQ(view->Background()->SpriteName(), "ring");
    EXPECT_EQ(view->Handle()->SpriteName(), "knob");
    EXPECT_LT(engine::ui::Canvas::Of(view->Background()->GetGameObject())->SortingOrder(),
              engine::ui::Canvas::kHudOrder);
    pump.Pump(1);
    EXPECT_FALSE(view->Background()->IsEnabled());

    Pointer(engine::EPointerPhase::Down, {200, 600});
    Pointer(engine::EPointerPhase::Move, {200, 300});  // far past the 90-pixel ring, straight up
    ASSERT_TRUE(stick->IsDragging());
    EXPECT_TRUE(view->Background()->IsEnabled());
    EXPECT_TRUE(view->Handle()->IsEnabled());
    // The ring stays where the press began, at (200, 600). The pull is 600 - 300 = 300 pixels, cut
    // to the radius of 90, so the knob's centre is at y 600 - 90 = 510 with x unchanged.
    const glm::vec2 ring = WindowCentre(*view->Background());
    const glm::vec2 knob = WindowCentre(*view->Handle());
    EXPECT_NEAR(ring.x, 200.0f, 0.5f);
    EXPECT_NEAR(ring.y, 600.0f, 0.5f);
    EXPECT_NEAR(knob.x, 200.0f, 0.5f);
    EXPECT_NEAR(knob.y, 510.0f, 0.5f) << "held on the ring, 90 pixels up";
    EXPECT_FALSE(view->Background()->RaycastTarget()) << "the stick reads the pointer itself";

    Pointer(engine::EPointerPhase::Up, {200, 300});
    EXPECT_FALSE(view->Background()->IsEnabled());
    EXPECT_FALSE(view->Handle()->IsEnabled());
}

TEST_F(JoystickLook, TheFaderKeepsTheColoursAndSetsTheAlphaAndIsVisibleFromItsFirstStart) {
    ASSERT_NE(fader, nullptr);
    engine::ui::Image& ring = *view->Background();
    // Made transparent before the first frame, so that the alpha of 1 seen afterwards can only
    // come from the fader's start. The three uneven colour channels would show it if the fader
    // wrote more than the alpha.
    ring.SetColor({0.2f, 0.4f, 0.6f, 0.0f});
    pump.Pump(1);  // first start
    EXPECT_EQ(ring.Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    fader->SetVisibilityState(false);
    EXPECT_EQ(ring.Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(view->Handle()->Color().a, 0.0f);
    fader->SetVisibilityState(true);
    EXPECT_EQ(view->Handle()->Color().a, 1.0f);
}

TEST_F(JoystickLook, TheHudFadesTheStickWithTheInterface) {
    engine::GameObject& hudObject = pump.TestScene().CreateGameObject("HudRoot");
    // Empty parts are enough here, because the test looks at nothing of the HUD but its handling
    // of the fader.
    HudView& hud = hudObject.AddComponent<HudView>(HudView::Parts{});
    hud.SetJoystick(fader);
    pump.Pump(1);
    hud.SetUiVisibility(false);
    EXPECT_EQ(view->Background()->Color().a, 0.0f);
    hud.SetUiVisibility(true);
    EXPECT_EQ(view->Background()->Color().a, 1.0f);
    hud.SetActive(false);  // the world map hides the HUD, not the stick
    EXPECT_EQ(view->Background()->Color().a, 1.0f);
    // Once this frame has run, the fixture's view and fader pointers must not be used; the rest of
    // the test asks the HUD alone, which answers null for the fader that is gone.
    view->GetGameObject().Destroy();
    pump.Pump(1);
    hud.SetUiVisibility(false);  // a fader gone is skipped
    EXPECT_EQ(hud.Joystick(), nullptr);
}

}  // namespace
}  // namespace game
