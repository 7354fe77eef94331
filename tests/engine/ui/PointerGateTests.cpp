// The UI as the joystick's gate: a press on the interface is the interface's alone, and a cover
// (the loading veil) takes every press and key while it is up.

#include "UiTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/rx/CompositeDisposable.h"

namespace engine::ui {
namespace {

constexpr glm::vec2 kCentre{270, 480};  // the button's middle
constexpr glm::vec2 kAside{270, 800};   // open ground below it

class PointerGate : public UiTest {
protected:
    PointerGate() {
        Button& b = UiBuilder::CreateButton(Root(), "Play", {300, 120});
        b.OnClick().Subscribe([this] { ++clicks; }).AddTo(subscriptions);
        stick = &pump.TestScene().CreateGameObject("Stick").AddComponent<Joystick>(&input, 100.0f);
        stick->SetGate(&system);
        pump.Pump(1);
    }
    void Key(SDL_Scancode key, bool down) {
        InputScriptEvent e;
        e.kind = InputScriptEvent::EKind::Key;
        e.key = key;
        e.down = down;
        input.Apply(e);
    }

    rx::CompositeDisposable subscriptions;
    Joystick* stick = nullptr;
    int clicks = 0;
};

TEST_F(PointerGate, APressOnAButtonNeverAlsoStartsTheStick) {
    Frame({{EPointerPhase::Down, kCentre}});
    Frame({{EPointerPhase::Move, kCentre + glm::vec2(0, -80)}});
    EXPECT_FALSE(stick->IsDragging());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    Frame({{EPointerPhase::Up, kCentre}});
    EXPECT_EQ(clicks, 1);

    Frame({{EPointerPhase::Down, kAside}});
    Frame({{EPointerPhase::Move, kAside + glm::vec2(0, -100)}});
    EXPECT_TRUE(stick->IsDragging()) << "a press beside the button is the stick's";
    EXPECT_NEAR(stick->Direction().y, 1.0f, 1e-5f);
}

TEST_F(PointerGate, AQuickTapOnAButtonInOneFrameIsTheButtonsToo) {
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->IsDragging());
}

TEST_F(PointerGate, ACoverTakesEveryPressAndKey) {
    HookHandle cover = system.Cover();
    EXPECT_TRUE(system.TakesAll());
    Tap(kCentre);
    EXPECT_EQ(clicks, 0) << "the button under the cover hears nothing";
    Frame({{EPointerPhase::Down, kAside}});
    Frame({{EPointerPhase::Move, kAside + glm::vec2(0, -100)}});
    EXPECT_FALSE(stick->IsDragging());
    input.BeginFrame();
    Key(SDL_SCANCODE_W, true);
    pump.Pump(1);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "keys too";

    // Lifted: the held key steers again, the finger held all along must lift first.
    cover.Remove();
    EXPECT_FALSE(system.TakesAll());
    Frame({{EPointerPhase::Move, kAside + glm::vec2(0, -90)}});
    EXPECT_FALSE(stick->IsDragging());
    EXPECT_NEAR(stick->Direction().y, 1.0f, 1e-5f);
    input.BeginFrame();
    Key(SDL_SCANCODE_W, false);
    pump.Pump(1);
    Frame({{EPointerPhase::Up, kAside}});
    Frame({{EPointerPhase::Down, kAside}});
    Frame({{EPointerPhase::Move, kAside + glm::vec2(100, 0)}});
    EXPECT_TRUE(stick->IsDragging());
    EXPECT_NEAR(stick->Direction().x, 1.0f, 1e-5f);
}

TEST_F(PointerGate, ACoverRaisedUnderADragLetsTheStickGoAndDropsThePress) {
    Frame({{EPointerPhase::Down, kAside}});
    Frame({{EPointerPhase::Move, kAside + glm::vec2(0, -100)}});
    ASSERT_TRUE(stick->IsDragging());
    HookHandle cover = system.Cover();
    pump.Pump(1);
    EXPECT_FALSE(stick->IsDragging());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));

    // A press on the button held when the cover came up does not click when it lifts.
    cover.Remove();
    Frame({{EPointerPhase::Up, kAside}});
    Frame({{EPointerPhase::Down, kCentre}});
    cover = system.Cover();
    Frame({{EPointerPhase::Up, kCentre}});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerGate, CoversNest) {
    HookHandle a = system.Cover();
    HookHandle b = system.Cover();
    a.Remove();
    EXPECT_TRUE(system.TakesAll());
    b.Remove();
    EXPECT_FALSE(system.TakesAll());
}

}  // namespace
}  // namespace engine::ui
