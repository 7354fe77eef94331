/*
 * Checks when the on-screen joystick is visible and that hiding it also lets go of a held drag.
 * The gate combines two inputs, the current screen and whether an ad is playing, and the stick
 * shows when neither holds it back. Tests push values into the two reactive properties and read
 * the stick's active flag and direction directly, without pumping frames. A table covers the
 * screens one by one, and single tests cover the ways in which ads and screens overlap.
 */
#include "hero/control/JoystickController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/input/Joystick.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

class JoystickControllerTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    engine::Input input;
    // Belongs to the scene object that SetUp creates; the fixture only borrows it.
    engine::Joystick* stick = nullptr;
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    engine::rx::ReactiveProperty<bool> adPlaying{false};
    // Declared last and therefore destroyed first, while the stick and the properties it observes
    // still exist.
    std::unique_ptr<JoystickController> gate;

    void SetUp() override {
        auto& go = pump.TestScene().CreateGameObject("Joystick");
        stick = &go.AddComponent<engine::Joystick>(&input, 100.0f);
        gate = std::make_unique<JoystickController>(stick, screen.AsObservable(), adPlaying.AsObservable());
        gate->Initialize();
    }
    bool Shown() const { return stick->GetGameObject().ActiveSelf(); }
    // Simulates a held push: the pointer goes down at y = 100 and moves to y = 0, which the stick
    // reports as a positive y direction. No release is sent, so the stick stays deflected until
    // something resets it.
    void Drag() {
        engine::InputScriptEvent e;
        e.phase = engine::EPointerPhase::Down;
        e.position = {100, 100};
        input.Apply(e);
        e.phase = engine::EPointerPhase::Move;
        e.position = {100, 0};
        input.Apply(e);
        // Runs before BeginFrame, so the stick handles both events within the frame they were
        // applied in.
        stick->Process(input);
        input.BeginFrame();
    }
};

// One row of the table. GoogleTest finds PrintTo by itself and uses it to describe the row when a
// case fails.
struct ScreenCase {
    EScreen screen;
    bool keepsStick;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) {
        *os << engine::EnumName(c.screen) << (c.keepsStick ? " keeps the stick" : " locks the stick");
    }
};

class JoystickGateTable : public JoystickControllerTest, public ::testing::WithParamInterface<ScreenCase> {};

// No ad plays here, so visibility and lock must be exact opposites.
TEST_P(JoystickGateTable, ScreenDecidesWhetherTheStickStays) {
    screen.SetValue(GetParam().screen);
    EXPECT_EQ(Shown(), GetParam().keepsStick);
    EXPECT_EQ(gate->IsLocked(), !GetParam().keepsStick);
}

// Five of the thirteen rows lock the stick: Upgrade, Shop, RateUs, NoInternet and PopupOffer.
// EScreen::Locked is not among them despite its name. A new screen is covered only once it has a
// row here.
INSTANTIATE_TEST_SUITE_P(AllScreens, JoystickGateTable,
                         ::testing::Values(ScreenCase{EScreen::None, true}, ScreenCase{EScreen::Locked, true},
                                           ScreenCase{EScreen::Map, true}, ScreenCase{EScreen::Upgrade, false},
                                           ScreenCase{EScreen::Shop, false}, ScreenCase{EScreen::Boost, true},
                                           ScreenCase{EScreen::RateUs, false}, ScreenCase{EScreen::Trolley, true},
                                           ScreenCase{EScreen::NoInternet, false}, ScreenCase{EScreen::OfferShop, true},
                                           ScreenCase{EScreen::PopupOffer, false},
                                           ScreenCase{EScreen::FarmUpgrade, true},
                                           ScreenCase{EScreen::ResetPopup, true}),
                         [](const auto& info) {
                             return engine::testing::CaseName(engine::EnumName(info.param.screen));
                         });

TEST_F(JoystickControllerTest, LockingScreenReleasesTheStickAndClosingShowsItAgain) {
    Drag();
    // Without a real deflection first, the zero direction checked below would prove nothing.
    ASSERT_GT(stick->Direction().y, 0.5f);
    screen.SetValue(EScreen::Upgrade);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    screen.SetValue(EScreen::None);
    EXPECT_TRUE(Shown());
}

// The shop opens while the ad runs, so the end of the ad must not show the stick; closing the shop
// does.
TEST_F(JoystickControllerTest, AdReleasesTheStickAndAfterItTheLockDecides) {
    Drag();
    adPlaying.SetValue(true);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    screen.SetValue(EScreen::Shop);
    adPlaying.SetValue(false);
    EXPECT_FALSE(Shown());
    screen.SetValue(EScreen::None);
    EXPECT_TRUE(Shown());
}

// The reverse overlap: neither Map nor None locks the stick, yet the running ad keeps it hidden
// until it ends.
TEST_F(JoystickControllerTest, ScreenChangeDuringAnAdDoesNotBringTheStickBack) {
    adPlaying.SetValue(true);
    screen.SetValue(EScreen::Map);
    EXPECT_FALSE(Shown());
    screen.SetValue(EScreen::None);
    EXPECT_FALSE(Shown());
    adPlaying.SetValue(false);
    EXPECT_TRUE(Shown());
}

TEST_F(JoystickControllerTest, SetActiveByHandForCameraHints) {
    gate->SetActive(false);
    EXPECT_FALSE(Shown());
    gate->SetActive(true);
    EXPECT_TRUE(Shown());
}

}  // namespace
