/*
 * Feeds scripted presses, moves and releases through the UI system and checks which control reacts
 * and what it reports. Frame hands over the events of one frame and Tap a whole press; the control
 * that is hit changes its state and raises its event, which the tests record in local counters and
 * vectors. The cases cover the choice of the hit element (sibling order, canvas order, groups,
 * clipping by a viewport) and the behaviour of buttons, toggles, sliders and scroll lists. Sizes
 * are in canvas units and pointer positions in window pixels, so sizes are halved to compare the
 * two.
 */
#include "UiTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace engine::ui {
namespace {

// Canvas units are window pixels x 2; the screen centre is window (270, 480).
constexpr glm::vec2 kCentre{270, 480};

// The subscriptions belong to the fixture and outlive the locals of a test body, while the
// handlers hold those locals by reference. No click may be raised once the body has returned.
class PointerTest : public UiTest {
protected:
    // 300 x 120 units are 150 x 60 window pixels. Centred on the screen the button spans x
    // 195..345 and y 450..510, and the tap positions below rely on that.
    Button& MakeButton(RectTransform& parent, const char* name, int& clicks) {
        Button& b = UiBuilder::CreateButton(parent, name, {300, 120});
        b.OnClick().Subscribe([&clicks] { ++clicks; }).AddTo(subscriptions);
        return b;
    }
    rx::CompositeDisposable subscriptions;
};

TEST_F(PointerTest, TapOnAButtonClicksItOnce) {
    int clicks = 0;
    MakeButton(Root(), "Play", clicks);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    Tap(kCentre + glm::vec2(100, 0));  // 150 px wide: 100 px off the centre misses
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, PressAndReleaseOverSeveralFramesClicksOnRelease) {
    int clicks = 0;
    Button& b = MakeButton(Root(), "Play", clicks);
    Frame({{EPointerPhase::Down, kCentre}});
    EXPECT_TRUE(b.IsPressed());
    EXPECT_TRUE(system.IsPointerOverUi());
    Frame({{EPointerPhase::Move, kCentre + glm::vec2(3, 0)}});
    EXPECT_EQ(clicks, 0);
    Frame({{EPointerPhase::Up, kCentre + glm::vec2(3, 0)}});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.IsPressed());
    EXPECT_FALSE(system.IsPointerOverUi());
}

TEST_F(PointerTest, ReleasingOutsideTheButtonDoesNotClick) {
    int clicks = 0;
    MakeButton(Root(), "Play", clicks);
    Frame({{EPointerPhase::Down, kCentre}});
    // x 470 lies beyond the button's right edge at 345. Move and release share one frame, so the
    // place of the release must count even when no frame passes between them.
    Frame({{EPointerPhase::Move, kCentre + glm::vec2(200, 0)}, {EPointerPhase::Up, kCentre + glm::vec2(200, 0)}});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, OnlyTheTopmostOfOverlappingButtonsClicks) {
    int below = 0, above = 0;
    MakeButton(Root(), "Below", below);
    MakeButton(Root(), "Above", above);  // later sibling: drawn on top
    Tap(kCentre);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
}

TEST_F(PointerTest, HigherSortingOrderCanvasIsHitFirst) {
    int low = 0, high = 0;
    Canvas& popup = UiBuilder::CreateCanvas(pump.TestScene(), "Popup", 10);
    MakeButton(popup.Rect(), "High", high);  // made first, but on the higher canvas
    MakeButton(Root(), "Low", low);
    Tap(kCentre);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(PointerTest, ChildImageOfAButtonStillClicksTheButton) {
    int clicks = 0;
    Button& b = MakeButton(Root(), "Play", clicks);
    UiBuilder::CreateImage(*b.GetGameObject().GetComponent<RectTransform>(), "Icon", glm::vec4(1.0f), {50, 50});
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, LockedButtonsSwallowTheTapWithoutClicking) {
    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
        bool groupBlocks;
        int aboveClicks;
        int belowClicks;
    };
    // The locked button lies above another one.
    const Case cases[] = {
        {"interactable", true, true, true, 1, 0},
        {"not interactable: blocks, no click", false, true, true, 0, 0},
        {"group locked: blocks, no click", true, false, true, 0, 0},
        {"group lets raycasts through", true, true, false, 0, 1},
    };
    // Each row builds Below first and then a panel over the whole canvas that holds Above, so
    // Above is in front. A locked Above still ends the press, with both counts at 0. With blocking
    // off the press falls through, and even an interactable Above gets nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int below = 0, above = 0;
        Button& under = MakeButton(Root(), "Below", below);
        RectTransform& panel = UiBuilder::CreateRect(Root(), "Panel", {1080, 1920});
        auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
        group.SetInteractable(c.groupInteractable);
        group.SetBlocksRaycasts(c.groupBlocks);
        Button& over = MakeButton(panel, "Above", above);
        over.SetInteractable(c.interactable);
        Tap(kCentre);
        EXPECT_EQ(above, c.aboveClicks);
        EXPECT_EQ(below, c.belowClicks);
        // The counters live for one pass of the loop only, so this row's buttons must be gone
        // before the next tap. The pumped frame completes the clean-up.
        under.GetGameObject().Destroy();
        panel.GetGameObject().Destroy();
        pump.Pump(1);
    }
}

TEST_F(PointerTest, InactiveOrNonTargetElementsAreNotHit) {
    int clicks = 0;
    Button& b = MakeButton(Root(), "Play", clicks);
    // The caption is 540 x 200 px in the window and covers the whole button from in front. Being
    // no raycast target, it leaves the tap to the button beneath.
    Text& label = UiBuilder::CreateText(Root(), "Caption", "over the button", 40, {1080, 400});
    EXPECT_FALSE(label.RaycastTarget());
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    b.GetGameObject().SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(system.Raycast({270, 480}), nullptr);
}

TEST_F(PointerTest, ButtonClickByCodeRespectsInteractable) {
    int clicks = 0;
    Button& b = MakeButton(Root(), "Play", clicks);
    b.Click();
    b.SetInteractable(false);
    b.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, PressedAndDisabledStatesTintTheBackground) {
    int clicks = 0;
    Button& b = MakeButton(Root(), "Play", clicks);
    Graphic* background = b.TargetGraphic();
    ASSERT_NE(background, nullptr);
    Frame({{EPointerPhase::Down, kCentre}});
    EXPECT_EQ(background->Tint(), b.Colors().pressed);
    Frame({{EPointerPhase::Up, kCentre}});
    EXPECT_EQ(background->Tint(), b.Colors().normal);
    b.SetInteractable(false);
    pump.Pump(1);
    EXPECT_EQ(background->Tint(), b.Colors().disabled);
}

TEST_F(PointerTest, AClickHandlerThatDestroysItsButtonIsSafe) {
    int clicks = 0;
    Button& b = MakeButton(Root(), "Close", clicks);
    // MakeButton subscribed the counting handler first; this one destroys the button during its
    // own click. The second tap then has nothing to hit, which keeps the count at 1.
    b.OnClick().Subscribe([&b] { b.GetGameObject().Destroy(); }).AddTo(subscriptions);
    Tap(kCentre);
    pump.Pump(1);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ToggleFlipsOnTapAndShowsItsCheck) {
    Toggle& t = UiBuilder::CreateToggle(Root(), "Sound", {200, 200}, true);
    std::vector<bool> seen;
    t.OnValueChanged().Subscribe([&](bool on) { seen.push_back(on); }).AddTo(subscriptions);
    Tap(kCentre);
    EXPECT_FALSE(t.IsOn());
    EXPECT_FALSE(t.CheckGraphic()->IsEnabled());
    Tap(kCentre);
    EXPECT_TRUE(t.IsOn());
    // Changes the state silently, so the next call finds the toggle already off. Only the two taps
    // are reported: false, then true.
    t.SetIsOnWithoutNotify(false);
    t.SetIsOn(false);  // no change, no report
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// The consent form's toggles are 20 units: a fixed inset used to leave their check 0 x 0.
TEST_F(PointerTest, ASmallTogglesCheckStillCoversMostOfItsBox) {
    for (float side : {20.0f, 200.0f}) {
        Toggle& t = UiBuilder::CreateToggle(Root(), "Purpose", {side, side}, true);
        const glm::vec2 check = t.CheckGraphic()->Rect()->Size();
        EXPECT_GE(check.x, 0.5f * side) << side;
        EXPECT_GE(check.y, 0.5f * side) << side;
        EXPECT_LT(check.x, side) << side;
    }
}

TEST_F(PointerTest, SliderFollowsThePressAndTheDrag) {
    Slider& s = UiBuilder::CreateSlider(Root(), "Volume", {600, 40});  // window x 120..420
    s.SetRange(0, 10);
    std::vector<float> seen;
    s.OnValueChanged().Subscribe([&](float v) { seen.push_back(v); }).AddTo(subscriptions);
    Frame({{EPointerPhase::Down, {195, 480}}});
    // The press alone sets the value: x 195 is 75 px into a 300 px track, a quarter of the range
    // 0..10.
    EXPECT_NEAR(s.Value(), 2.5f, 1e-4f);
    Frame({{EPointerPhase::Move, {500, 480}}});  // past the end: clamped
    EXPECT_NEAR(s.Value(), 10.0f, 1e-4f);
    EXPECT_NEAR(s.FillRect()->AnchorMax().x, 1.0f, 1e-4f);
    Frame({{EPointerPhase::Up, {500, 480}}});
    s.SetWholeNumbers(true);
    // 0.34 of the range is 3.4, which becomes 3. The handle then sits at 0.3, following the
    // rounded value and not the one passed in.
    s.SetNormalizedValue(0.34f);
    EXPECT_EQ(s.Value(), 3.0f);
    EXPECT_NEAR(s.HandleRect()->AnchorMin().x, 0.3f, 1e-4f);
    // The reports are 2.5, 10 and 3. The release and the switch to whole numbers leave the value
    // at 10 and add none.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PointerTest, DraggingAListScrollsItAndCancelsTheButtonUnderTheFinger) {
    ScrollRect& scroll = UiBuilder::CreateScrollView(Root(), "Scroll", {800, 1000});  // window y 230..730
    int clicks = 0;
    std::vector<Button*> items;
    for (int i = 0; i < 5; ++i) {
        Button& b = MakeButton(*scroll.Content(), "Item", clicks);
        b.GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({0, 300});
        items.push_back(&b);
    }
    // The layout has to run first: five items of 300 units make 1500 in a viewport of 1000, which
    // leaves 500 units to scroll. Position 1 is the top and 0 the bottom.
    pump.Pump(1);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f);  // starts at the top

    // A tap on the first item clicks it.
    Tap({270, 300});
    EXPECT_EQ(clicks, 1);

    // Dragging up by 100 window px scrolls by 200 canvas units and clicks nothing.
    Frame({{EPointerPhase::Down, {270, 600}}});
    Frame({{EPointerPhase::Move, {270, 550}}});
    // The list moves with the finger, so the release falls on the same item as the press and only
    // the drag itself can cancel the click. 100 px are 200 of the 500 spare units, which takes the
    // position from 1 to 0.6.
    Frame({{EPointerPhase::Move, {270, 500}}, {EPointerPhase::Up, {270, 500}}});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(items[1]->IsPressed());
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f - 200.0f / 500.0f, 1e-3f);

    // Far past the end: clamped at the bottom.
    Frame({{EPointerPhase::Down, {270, 700}}});
    Frame({{EPointerPhase::Move, {270, 100}}, {EPointerPhase::Up, {270, 100}}});
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(PointerTest, ScrollViewReportsMovesButNotItsStart) {
    ScrollRect& scroll = UiBuilder::CreateScrollView(Root(), "Scroll", {800, 1000});
    for (int i = 0; i < 3; ++i) UiBuilder::CreateRect(*scroll.Content(), "Item", {0, 500});
    std::vector<glm::vec2> seen;
    scroll.OnValueChanged().Subscribe([&](glm::vec2 v) { seen.push_back(v); }).AddTo(subscriptions);
    pump.Pump(2);
    EXPECT_TRUE(seen.empty());
    scroll.SetVerticalNormalizedPosition(0.25f);
    pump.Pump(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 0.25f, 1e-4f);
    // Items removed: the list shrinks below the viewport and comes back to the top.
    for (int i = 0; i < 2; ++i) scroll.Content()->GetTransform().GetChild(i)->GetGameObject().SetActive(false);
    pump.Pump(2);
    // One item of 500 units is left in a view of 1000. Canvas y grows upwards, so Max is the top
    // edge and the two tops must meet.
    EXPECT_NEAR(scroll.ContentBounds().Max().y, scroll.ViewBounds().Max().y, 1e-3f);
}

TEST_F(PointerTest, ItemsScrolledOutOfTheViewportAreNotHit) {
    ScrollRect& scroll = UiBuilder::CreateScrollView(Root(), "Scroll", {800, 1000});
    int first = 0, last = 0;
    MakeButton(*scroll.Content(), "First", first).GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({0, 600});
    MakeButton(*scroll.Content(), "Second", last).GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({0, 600});
    pump.Pump(1);
    // The second item runs 200 units below the viewport's bottom edge (window y 730).
    Tap({270, 760});
    EXPECT_EQ(last, 0);
    scroll.SetVerticalNormalizedPosition(0.0f);
    // Scrolled to the bottom, the list has risen 100 px and the second item spans window y
    // 430..730, all inside the viewport.
    Tap({270, 700});
    EXPECT_EQ(last, 1);
}

}  // namespace
}  // namespace engine::ui
