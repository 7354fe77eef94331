#include "UiTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <array>

namespace engine::ui {
namespace {

using LayoutTest = UiTest;

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

glm::vec2 ScreenMin(const RectTransform& rect) {
    std::array<glm::vec3, 4> c;
    rect.GetWorldCorners(c);
    return glm::vec2(c[0]);
}

TEST(CanvasScaleTest, ScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, 0.5f},       // same aspect: any match
        {{1080, 1080}, 0.0f, 1.0f},     // width only
        {{1080, 1080}, 1.0f, 0.5625f},  // height only
        {{1080, 1080}, 0.5f, 0.75f},    // log-space blend: sqrt(1 * 0.5625)
    };
    for (const Case& c : cases) {
        testing::FramePump pump;
        UiSystem system(pump.App(), nullptr, nullptr, nullptr);
        system.SetHeadlessScreenSize(c.screen);
        Canvas& canvas = UiBuilder::CreateCanvas(pump.TestScene());
        canvas.SetMatchWidthOrHeight(c.match);
        system.UpdateLayout();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        ExpectNear(canvas.Rect().Size(), c.screen / c.scale);
        ExpectNear(ScreenMin(canvas.Rect()), glm::vec2(0.0f));  // the canvas covers the screen
    }
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        glm::vec2 size, screenMin;  // screen pixels are canvas units / 2
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {200, 100}, {220, 455}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -40}, {200, 100}, {10, 890}},
        {"bottom bar stretched", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 300}, {0, 0}, {1040, 300}, {10, 0}},
        {"full with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {980, 1720}, {25, 50}},
    };
    for (const Case& c : cases) {
        RectTransform& rect = UiBuilder::CreateRect(Root(), c.name);
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchored);
        SCOPED_TRACE(c.name);
        ExpectNear(rect.Size(), c.size);
        ExpectNear(ScreenMin(rect), c.screenMin);
    }
}

TEST_F(LayoutTest, StretchAndOffsetsAgree) {
    RectTransform& rect = UiBuilder::CreateRect(Root(), "Panel");
    rect.Stretch(10, 20, 30, 40);
    ExpectNear(rect.OffsetMin(), {10, 20});
    ExpectNear(rect.OffsetMax(), {-30, -40});
    ExpectNear(rect.Size(), {1080 - 40, 1920 - 60});
    rect.SetOffsetMax({0, 0});
    ExpectNear(rect.OffsetMin(), {10, 20});
    ExpectNear(rect.Size(), {1070, 1900});
}

TEST_F(LayoutTest, ChildrenFollowAParentResizeAndKeepTheirAnchoredPosition) {
    RectTransform& panel = UiBuilder::CreateRect(Root(), "Panel", {400, 400});
    RectTransform& corner = UiBuilder::CreateRect(panel, "Corner", {50, 50});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetAnchoredPosition({-10, -10});
    const glm::vec2 before = ScreenMin(corner);
    panel.SetSizeDelta({600, 400});  // grows 100 units each side: the corner moves 50 px right
    ExpectNear(ScreenMin(corner), before + glm::vec2(50, 0));
    ExpectNear(corner.AnchoredPosition(), {-10, -10});
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    // Tweens move UI objects through their Transform; the layout must not snap them back.
    RectTransform& rect = UiBuilder::CreateRect(Root(), "Coin", {50, 50});
    rect.SetAnchoredPosition({100, 0});
    rect.GetTransform().SetLocalPosition(rect.GetTransform().LocalPosition() + glm::vec3(30, 40, 0));
    ExpectNear(rect.AnchoredPosition(), {130, 40});
    pump.Pump(1);
    ExpectNear(rect.AnchoredPosition(), {130, 40});
    ExpectNear(ScreenMin(rect), {270 + 65 - 12.5f, 480 + 20 - 12.5f});
}

// The frame's layout only re-applies subtrees where something changed: each kind of change deep in
// a tree that no setter applies by itself must still be placed by the next frame.
TEST_F(LayoutTest, AChangeDeepDownIsPlacedByTheNextFrame) {
    // Anchored at the parent's lower-left corner; the pivot decides where the local origin lies.
    auto place = [](RectTransform& r, glm::vec2 pivot, glm::vec2 anchored) -> RectTransform& {
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot(pivot);
        r.SetAnchoredPosition(anchored);
        return r;
    };
    // Canvas > Outer > Inner > Deep, each at its parent's lower-left corner.
    RectTransform& outer = place(UiBuilder::CreateRect(Root(), "Outer", {600, 800}), {0, 0}, {0, 0});
    RectTransform& inner = place(UiBuilder::CreateRect(outer, "Inner", {400, 400}), {0, 0}, {0, 0});
    RectTransform& deep = place(UiBuilder::CreateRect(inner, "Deep", {100, 100}), {0, 0}, {10, 20});
    // Its lower-left corner at canvas (40, 1200); its local origin at its centre.
    RectTransform& wide = place(UiBuilder::CreateRect(Root(), "Wide", {900, 300}), {0.5f, 0.5f}, {490, 1350});
    pump.Pump(2);
    // Canvas units are 2 screen pixels; the canvas's lower-left corner is the screen's.
    ExpectNear(ScreenMin(deep), {5, 10});
    ExpectNear(ScreenMin(wide), {20, 600});

    // Reparented through the Transform alone, its local place kept: placed in the new parent.
    deep.GetTransform().SetParent(&wide.GetTransform(), false);
    pump.Pump(1);
    ExpectNear(ScreenMin(deep), {25, 610});
    ExpectNear(deep.AnchoredPosition(), {10, 20});

    // A plain child object that gains a rectangle after the layout has run over it.
    GameObject& plain = inner.GetGameObject().CreateChild("Plain");
    pump.Pump(1);
    RectTransform& added = plain.AddComponent<RectTransform>();  // 100 x 100, centred in Inner
    pump.Pump(1);
    ExpectNear(ScreenMin(added), {75, 75});

    // A canvas left out while it is hidden: its changes are placed when it comes back.
    Canvas& second = UiBuilder::CreateCanvas(pump.TestScene(), "Second");
    RectTransform& box = place(UiBuilder::CreateRect(second.Rect(), "Box", {200, 200}), {0.5f, 0.5f}, {300, 300});
    pump.Pump(1);
    second.GetGameObject().SetActive(false);
    deep.GetTransform().SetParent(&box.GetTransform(), false);
    pump.Pump(1);
    second.GetGameObject().SetActive(true);
    pump.Pump(1);
    ExpectNear(ScreenMin(deep), {(200 + 10) / 2.0f, (200 + 20) / 2.0f});

    // Moved back, and the old parent resized at once by its setter: nothing is left behind.
    deep.GetTransform().SetParent(&inner.GetTransform(), false);
    outer.SetSizeDelta({500, 800});
    inner.SetAnchoredPosition({30, 40});
    pump.Pump(3);
    ExpectNear(ScreenMin(deep), {20, 30});
    ExpectNear(ScreenMin(wide), {20, 600});
}

TEST_F(LayoutTest, ScaleOnTheTransformScalesTheCorners) {
    RectTransform& rect = UiBuilder::CreateRect(Root(), "Pulse", {100, 100});
    rect.GetTransform().SetLocalScale(glm::vec3(2.0f));
    ExpectNear(ScreenMin(rect), {270 - 50, 480 - 50});
    EXPECT_TRUE(rect.ContainsScreenPoint({270 + 45, 480}));
    EXPECT_FALSE(rect.ContainsScreenPoint({270 + 55, 480}));
}

TEST_F(LayoutTest, VerticalGroupStacksActiveChildrenTopDownWithPaddingAndSpacing) {
    RectTransform& list = UiBuilder::CreateRect(Root(), "List", {400, 1000});
    auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.SetPadding({10, 10, 20, 0});
    group.SetSpacing(5);
    group.SetChildControlSize(true, false);
    group.SetChildForceExpand(true, false);
    RectTransform& a = UiBuilder::CreateRect(list, "A", {50, 100});
    RectTransform& hidden = UiBuilder::CreateRect(list, "Hidden", {50, 100});
    RectTransform& b = UiBuilder::CreateRect(list, "B", {50, 60});
    RectTransform& ignored = UiBuilder::CreateRect(list, "Ignored", {50, 60});
    hidden.GetGameObject().SetActive(false);
    ignored.GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    system.UpdateLayout();

    // The list's top edge is at canvas y 960 + 500 from the bottom: screen y 730.
    ExpectNear(a.Size(), {380, 100});
    ExpectNear(ScreenMin(a), {(340 + 10) / 2.0f, (1460 - 20 - 100) / 2.0f});
    ExpectNear(b.Size(), {380, 60});
    ExpectNear(ScreenMin(b), {(340 + 10) / 2.0f, (1460 - 20 - 100 - 5 - 60) / 2.0f});
    ExpectNear(ignored.Size(), {50, 60});
    ExpectNear(group.PreferredSize(), {400, 20 + 100 + 5 + 60});
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareRoomByFlexibleWeight) {
    RectTransform& row = UiBuilder::CreateRect(Root(), "Row", {600, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildControlSize(true, true);
    group.SetChildForceExpand(false, true);
    RectTransform& fixed = UiBuilder::CreateRect(row, "Fixed", {100, 10});
    RectTransform& grow = UiBuilder::CreateRect(row, "Grow", {100, 10});
    grow.GetGameObject().AddComponent<LayoutElement>().SetFlexibleSize({1, -1});
    system.UpdateLayout();
    ExpectNear(fixed.Size(), {100, 100});
    ExpectNear(grow.Size(), {500, 100});
    EXPECT_NEAR(ScreenMin(grow).x - ScreenMin(fixed).x, 50.0f, 1e-3f);
}

TEST_F(LayoutTest, AlignmentPlacesTheBlockInTheSpareRoom) {
    RectTransform& row = UiBuilder::CreateRect(Root(), "Row", {600, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpand(false, false);
    group.SetChildAlignment(ETextAnchor::MiddleRight);
    RectTransform& item = UiBuilder::CreateRect(row, "Item", {100, 50});
    system.UpdateLayout();
    // Right edge of the row at canvas x 840; middle at canvas y 960.
    ExpectNear(ScreenMin(item), {(840 - 100) / 2.0f, (960 - 25) / 2.0f});
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsList) {
    ScrollRect& scroll = UiBuilder::CreateScrollView(Root(), "Scroll", {800, 1000});
    RectTransform& content = *scroll.Content();
    for (int i = 0; i < 5; ++i) UiBuilder::CreateRect(content, "Item", {0, 300});
    system.UpdateLayout();
    ExpectNear(content.Size(), {800, 1500});
    content.GetTransform().GetChild(4)->GetGameObject().SetActive(false);
    system.UpdateLayout();
    ExpectNear(content.Size(), {800, 1200});
}

}  // namespace
}  // namespace engine::ui
