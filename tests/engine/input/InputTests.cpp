/*
 * Feeds Input hand-made SDL events and reads back the keyboard, pointer and action state they
 * produce. The helpers fill in just the event fields these tests need, and the window size goes
 * along with each event. A test opens a frame with BeginFrame, passes in events and then looks at
 * the state: what is held carries over to the next frame, while edges end there. Actions are names
 * bound to keys and follow the state of those keys. One test switches Input to scripted mode,
 * where events come through Apply and the window's own are ignored.
 */
#include "engine/input/Input.h"

#include "engine/input/InputScriptEvent.h"
#include "engine/input/KeyNames.h"

#include <SDL_events.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// Positions are in pixels. The which argument is the mouse id, and SDL_TOUCH_MOUSEID in its place
// marks an event that SDL derived from a touch.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixels of a mouse
// event.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

const glm::ivec2 kWindow{540, 960};

TEST(KeyNamesTest, NamesRoundTripAndUnknownIsRejected) {
    for (const char* name : {"Left", "Right", "Up", "Down", "W", "A", "S", "D", "Escape", "Space", "Return", "F1"})
        EXPECT_EQ(KeyNames::Name(KeyNames::Parse(name)), name);
    // Lookup ignores case, so this lower-case spelling finds the same key as "Escape" above.
    EXPECT_EQ(KeyNames::Parse("escape"), SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(KeyNames::Parse("Jump"), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(KeyNames::Parse(""), SDL_SCANCODE_UNKNOWN);
}

TEST(InputTest, KeyEdgesLastOneFrameAndRepeatIsNotAPress) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(Key(SDL_SCANCODE_LEFT, true), kWindow);
    EXPECT_TRUE(input.Keyboard().WentDown("Left"));
    input.BeginFrame();
    // Key sets no repeat flag, so Input has to recognise the repeat from the key already being
    // down.
    input.HandleEvent(Key(SDL_SCANCODE_LEFT, true), kWindow);  // auto-repeat
    EXPECT_TRUE(input.Keyboard().IsDown("Left"));
    EXPECT_FALSE(input.Keyboard().WentDown("Left"));
    input.BeginFrame();
    input.HandleEvent(Key(SDL_SCANCODE_LEFT, false), kWindow);
    EXPECT_TRUE(input.Keyboard().WentUp("Left"));
    EXPECT_FALSE(input.Keyboard().IsDown("Left"));
}

TEST(InputTest, TouchIsScaledToTheWindowAndOnlyTheFirstFingerSteers) {
    Input input;
    input.BeginFrame();
    // With the 540 by 960 window, 0.5 * 540 gives 270 and 0.25 * 960 gives 240. Finger 7 came down
    // first, so finger 8 must neither move the pointer nor, further down, lift it.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), kWindow);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kWindow);
    input.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), kWindow);
    EXPECT_TRUE(input.Pointer().WentDown());
    EXPECT_EQ(input.Pointer().Position(), glm::vec2(270.0f, 240.0f));
    input.HandleEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), kWindow);
    EXPECT_TRUE(input.Pointer().IsDown());
    input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kWindow);
    EXPECT_FALSE(input.Pointer().IsDown());
    // The two are the down and up of finger 7; the three events of finger 8 leave no trace in the
    // list.
    EXPECT_EQ(input.Pointer().Events().size(), 2u);
}

TEST(InputTest, MouseMadeUpFromTouchIsIgnored) {
    Input input;
    input.BeginFrame();
    // SDL can report one touch both as a finger and as a mouse event, so taking both would count
    // it twice.
    input.HandleEvent(MouseButton(true, 5, 5, SDL_TOUCH_MOUSEID), kWindow);
    EXPECT_FALSE(input.Pointer().IsDown());
    input.HandleEvent(MouseButton(true, 5, 6), kWindow);
    EXPECT_TRUE(input.Pointer().IsDown());
    EXPECT_EQ(input.Pointer().Position(), glm::vec2(5, 6));
}

TEST(InputTest, TapWithinOneFrameIsSeenAsDownAndUp) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(MouseButton(true, 1, 2), kWindow);
    input.HandleEvent(MouseButton(false, 1, 2), kWindow);
    // Both edges must be recorded as the events arrive. Comparing the held state at the start and
    // end of the frame would show no change and lose the tap.
    EXPECT_TRUE(input.Pointer().WentDown());
    EXPECT_TRUE(input.Pointer().WentUp());
    EXPECT_FALSE(input.Pointer().IsDown());
}

TEST(InputTest, FocusLossReleasesKeysAndLiftsThePointer) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(Key(SDL_SCANCODE_W, true), kWindow);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), kWindow);
    // Starts a new frame so that the up edges below come from the focus loss, apart from the
    // presses before it.
    input.BeginFrame();
    input.HandleEvent(FocusLost(), kWindow);
    EXPECT_FALSE(input.Keyboard().IsDown("W"));
    EXPECT_TRUE(input.Keyboard().WentUp("W"));
    EXPECT_TRUE(input.Pointer().WentUp());
    // A new finger is taken after the lost one.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), kWindow);
    // Finger 1 never sent an up event. Had the focus loss not made Input forget it, finger 2 would
    // be ignored as a second finger.
    EXPECT_TRUE(input.Pointer().IsDown());
}

// A scripted run holds its keys and its drag whatever the window does: losing the focus to
// another window, or the real mouse moving over it, changes nothing.
TEST(InputTest, AScriptedInputKeepsWhatTheScriptHoldsWhenTheWindowLosesTheFocus) {
    Input input;
    // From here Apply still changes the state, while the focus loss, mouse motion and key press
    // given to HandleEvent must not.
    input.SetScripted(true);
    input.BeginFrame();
    InputScriptEvent key;
    key.kind = InputScriptEvent::EKind::Key;
    key.key = SDL_SCANCODE_W;
    key.down = true;
    input.Apply(key);
    // The kind is not set here, so the test relies on an event being a pointer event by default.
    InputScriptEvent press;
    press.phase = EPointerPhase::Down;
    press.position = {270.0f, 700.0f};
    input.Apply(press);
    // Ends the edges of the two presses, so what remains is the held state that the window events
    // are tried against.
    input.BeginFrame();
    input.HandleEvent(FocusLost(), kWindow);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 10;
    input.HandleEvent(motion, kWindow);
    input.HandleEvent(Key(SDL_SCANCODE_S, true), kWindow);
    EXPECT_TRUE(input.Keyboard().IsDown("W"));
    EXPECT_FALSE(input.Keyboard().WentUp("W"));
    EXPECT_FALSE(input.Keyboard().IsDown("S"));
    EXPECT_TRUE(input.Pointer().IsDown());
    EXPECT_FALSE(input.Pointer().WentUp());
    EXPECT_EQ(input.Pointer().Position(), glm::vec2(270.0f, 700.0f));
}

// Two keys share one action, and the frame is opened after binding, so each test starts with
// nothing pressed.
class ActionMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.Actions().Bind("MoveLeft", "Left");
        input.Actions().Bind("MoveLeft", "A");
        input.BeginFrame();
    }
    void Press(SDL_Scancode k, bool down) { input.HandleEvent(Key(k, down), kWindow); }
    Input input;
};

TEST_F(ActionMapTest, AnyBoundKeyHoldsTheAction) {
    EXPECT_FALSE(input.Actions().IsHeld("MoveLeft"));
    Press(SDL_SCANCODE_A, true);
    EXPECT_TRUE(input.Actions().IsHeld("MoveLeft"));
    EXPECT_TRUE(input.Actions().WasPressed("MoveLeft"));
    // The names come back in the order they were bound, not in the order they were pressed.
    EXPECT_EQ(input.Actions().KeysOf("MoveLeft"), (std::vector<std::string>{"Left", "A"}));
}

// An action's edges follow the combined state of its keys. With A held, pressing Left changes
// nothing; releasing A leaves Left holding the action; releasing Left is what ends it.
TEST_F(ActionMapTest, SecondKeyWhileHeldIsNotANewPressAndReleaseWaitsForTheLastKey) {
    Press(SDL_SCANCODE_A, true);
    input.BeginFrame();
    Press(SDL_SCANCODE_LEFT, true);
    EXPECT_FALSE(input.Actions().WasPressed("MoveLeft"));
    input.BeginFrame();
    Press(SDL_SCANCODE_A, false);
    EXPECT_FALSE(input.Actions().WasReleased("MoveLeft"));
    input.BeginFrame();
    Press(SDL_SCANCODE_LEFT, false);
    EXPECT_TRUE(input.Actions().WasReleased("MoveLeft"));
}

TEST_F(ActionMapTest, UnknownKeyNameThrowsAndUnknownActionIsInactive) {
    EXPECT_THROW(input.Actions().Bind("Jump", "Spacebar"), std::invalid_argument);
    // A failed Bind must leave no empty action behind.
    EXPECT_FALSE(input.Actions().HasAction("Jump"));
    EXPECT_FALSE(input.Actions().IsHeld("Nothing"));
    // Given the action alone, Unbind drops all its keys, so pressing A no longer has an effect.
    input.Actions().Unbind("MoveLeft");
    Press(SDL_SCANCODE_A, true);
    EXPECT_FALSE(input.Actions().IsHeld("MoveLeft"));
}

}  // namespace
}  // namespace engine
