/*
 * Sends pointer and key events through Input and checks the direction a Joystick makes of them.
 * The tests apply events and then call Frame, which lets the stick process them before BeginFrame
 * clears the edges it needs. A drag is measured from where the pointer went down and divided by
 * the radius of 100, with y pointing up and the length held to 1 at most.
 */
#include "engine/input/Joystick.h"

#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class JoystickTest : public ::testing::Test {
protected:
    Input input;
    Joystick stick{nullptr, 100.0f};

    void Pointer(EPointerPhase phase, glm::vec2 at) {
        InputScriptEvent e;
        e.kind = InputScriptEvent::EKind::Pointer;
        e.phase = phase;
        e.position = at;
        input.Apply(e);
    }
    void Key(SDL_Scancode key, bool down) {
        InputScriptEvent e;
        e.kind = InputScriptEvent::EKind::Key;
        e.key = key;
        e.down = down;
        input.Apply(e);
    }
    void Frame() {
        stick.Process(input);
        input.BeginFrame();
    }
};

TEST_F(JoystickTest, FloatsUnderTheThumbAndScalesByRadius) {
    Pointer(EPointerPhase::Down, {300, 500});
    Frame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 0));
    EXPECT_EQ(stick.Origin(), glm::vec2(300, 500));
    Pointer(EPointerPhase::Move, {350, 500});
    Frame();
    EXPECT_NEAR(stick.Direction().x, 0.5f, 1e-6f);
    Pointer(EPointerPhase::Move, {300, 200});  // far up: clamped to length 1, window y flipped
    Frame();
    EXPECT_NEAR(stick.Direction().y, 1.0f, 1e-6f);
    EXPECT_NEAR(stick.Direction().x, 0.0f, 1e-6f);
    Pointer(EPointerPhase::Up, {300, 200});
    Frame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 0));
}

TEST_F(JoystickTest, KeysFeedTheSameDirection) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_RIGHT, true);
    Frame();
    // Up and right add to (1, 1), whose length is the square root of 2, so each part shrinks to
    // about 0.707.
    EXPECT_NEAR(stick.Direction().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(stick.Direction().y, 0.70710678f, 1e-5f);
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_RIGHT, false);
    Key(SDL_SCANCODE_S, true);
    Frame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0, -1));
}

TEST_F(JoystickTest, PointerUpReleasesUntilTheFingerLiftsAndTouchesAgain) {
    Pointer(EPointerPhase::Down, {100, 100});
    // Down and move arrive in the same frame, so the origin must come from the down event and not
    // from the latest position.
    Pointer(EPointerPhase::Move, {100, 0});
    Frame();
    EXPECT_GT(stick.Direction().y, 0.9f);
    stick.PointerUp();
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 0));
    // Still following the old touch would give a y of 0.5 here.
    Pointer(EPointerPhase::Move, {100, 50});
    Frame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 0));
    Pointer(EPointerPhase::Up, {100, 50});
    Frame();
    Pointer(EPointerPhase::Down, {200, 200});
    Pointer(EPointerPhase::Move, {260, 200});
    Frame();
    // Measured from the new origin, 60 / 100 gives 0.6; the old origin at 100 would not.
    EXPECT_NEAR(stick.Direction().x, 0.6f, 1e-6f);
}

}  // namespace
