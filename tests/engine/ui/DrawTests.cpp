/*
 * Tests which graphics are drawn and in what order, the shape of partly filled images, and the
 * vertices that reach ImGui. The order tests compare object names from the system's draw order,
 * and the fill test looks at polygons without drawing. The frame tests draw the UI inside an ImGui
 * frame and inspect the draw list there. Their pixel numbers assume a scale of 0.5 and a window
 * centre of (270, 480).
 */
#include "UiTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
namespace {

using DrawTest = UiTest;

// Turns a draw order into object names, so that a failed comparison prints something readable.
std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
    std::vector<std::string> names;
    for (const Graphic* g : graphics) names.push_back(g->GetGameObject().Name());
    return names;
}

TEST_F(DrawTest, GraphicsDrawInHierarchyOrderAndCanvasesBySortingOrder) {
    // Made before the other images but with a higher sorting order, so its popup must still come
    // last.
    Canvas& top = UiBuilder::CreateCanvas(pump.TestScene(), "Top", 5);
    UiBuilder::CreateImage(top.Rect(), "Popup");
    Image& panel = UiBuilder::CreateImage(Root(), "Panel");
    UiBuilder::CreateImage(*panel.Rect(), "PanelChild");
    // An inactive object and a disabled component are both left out of the order.
    UiBuilder::CreateImage(Root(), "Hidden").GetGameObject().SetActive(false);
    UiBuilder::CreateImage(Root(), "Disabled").SetEnabled(false);
    UiBuilder::CreateImage(Root(), "Last");
    EXPECT_EQ(Names(system.DrawOrder()), (std::vector<std::string>{"Panel", "PanelChild", "Last", "Popup"}));
}

// Canvases of one order keep the order they came in, whatever the orders around them.
TEST_F(DrawTest, CanvasesOfOneOrderDrawInTheOrderTheyCameIn) {
    // The orders are mixed on purpose: sorting must bring 1, 3 and 7 into sequence while A stays
    // before B and C before D.
    const std::pair<const char*, int> made[] = {{"C", 7}, {"A", 3}, {"D", 7}, {"B", 3}, {"E", 1}};
    for (const auto& [name, order] : made) {
        Canvas& c = UiBuilder::CreateCanvas(pump.TestScene(), std::string(name) + "Canvas", order);
        UiBuilder::CreateImage(c.Rect(), name);
    }
    EXPECT_EQ(Names(system.DrawOrder()), (std::vector<std::string>{"E", "A", "B", "C", "D"}));
}

TEST_F(DrawTest, ACanvasInsideAnotherTreeDrawsOnceWithIt) {
    Image& panel = UiBuilder::CreateImage(Root(), "Panel");
    GameObject& nested = panel.GetGameObject().CreateChild("Nested");
    nested.AddComponent<RectTransform>();
    nested.AddComponent<Canvas>();
    UiBuilder::CreateImage(*nested.GetComponent<RectTransform>(), "Inner");
    EXPECT_EQ(Names(system.DrawOrder()), (std::vector<std::string>{"Panel", "Inner"}));
    // The nested canvas is not listed by itself. If it were, "Inner" would be drawn twice.
    EXPECT_EQ(system.Canvases().size(), 1u);
}

TEST(ImageFillTest, VisiblePolygonFollowsTheFillAmount) {
    testing::FramePump pump;
    UiSystem system(pump.App(), nullptr, nullptr, nullptr);
    Canvas& canvas = UiBuilder::CreateCanvas(pump.TestScene());
    Image& image = UiBuilder::CreateImage(canvas.Rect(), "Bar", glm::vec4(1.0f), {200, 100});  // -100..100, -50..50
    image.SetType(EImageType::Filled);
    std::vector<glm::vec2> poly;
    // Packs the polygon's extent as (min x, min y, max x, max y). The limits start inverted so
    // that the first point replaces them; an empty polygon would leave them so, which is why
    // emptiness is checked separately.
    auto bounds = [&] {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (auto p : poly) lo = glm::min(lo, p), hi = glm::max(hi, p);
        return glm::vec4(lo, hi);
    };
    // A quarter of the 200 width is 50, hence -100 to -50.
    image.SetFillAmount(0.25f);
    image.VisiblePolygon(poly);
    EXPECT_EQ(bounds(), glm::vec4(-100, -50, -50, 50));
    // Origin 1 fills from the other end, so the strip is 50 to 100.
    image.SetFillOrigin(1);
    image.VisiblePolygon(poly);
    EXPECT_EQ(bounds(), glm::vec4(50, -50, 100, 50));
    image.SetFillMethod(EFillMethod::Vertical);
    // For a vertical fill, origin 0 is the bottom: a quarter of the 100 height gives -50 to -25.
    image.SetFillOrigin(0);
    image.VisiblePolygon(poly);
    EXPECT_EQ(bounds(), glm::vec4(-100, -50, 100, -25));
    image.SetFillAmount(0.0f);
    image.VisiblePolygon(poly);
    // The vector still held the previous shape, so VisiblePolygon must clear it even when nothing
    // is visible.
    EXPECT_TRUE(poly.empty());
    image.SetFillAmount(1.5f);  // clamped
    EXPECT_EQ(image.FillAmount(), 1.0f);

    // Radial from the top, half way clockwise: the right half of the rectangle.
    image.SetFillMethod(EFillMethod::Radial360);
    image.SetFillOrigin(2);
    image.SetFillAmount(0.5f);
    image.VisiblePolygon(poly);
    ASSERT_GE(poly.size(), 3u);
    const glm::vec4 b = bounds();
    EXPECT_NEAR(b.x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.y, -50.0f, 1e-3f);
    EXPECT_NEAR(b.z, 100.0f, 1e-3f);
    EXPECT_NEAR(b.w, 50.0f, 1e-3f);
    // An eighth: from the top centre to the top-right corner only.
    image.SetFillAmount(0.125f);
    // The corner of a 200 x 100 rectangle lies about 63 degrees from the vertical, yet 45 degrees
    // of fill must reach it: the sweep is that of a square stretched to the rectangle. A true
    // 45-degree edge would stop at x = 50. The lowest point is the centre, y = 0.
    image.VisiblePolygon(poly);
    EXPECT_NEAR(bounds().z, 100.0f, 1e-3f);
    EXPECT_NEAR(bounds().y, 0.0f, 1e-3f);
}

class UiDrawFrameTest : public UiTest {
protected:
    // Runs one UiLayer frame that draws the UI into the background list and reads it back.
    void DrawFrame(const std::function<void(const ImDrawList&)>& check) {
        UiLayer layer(pump.App(), input, nullptr);
        // The check runs inside the callback because the draw list belongs to the frame in
        // progress. Pumping one frame below calls it before DrawFrame returns, so capturing by
        // reference is enough.
        HookHandle h = layer.AddDrawCallback([&] {
            ImDrawList& list = *ImGui::GetBackgroundDrawList();
            system.Draw(list);
            check(list);
        });
        pump.Pump(1);
    }
};

TEST_F(UiDrawFrameTest, ImagesAndTextsWriteIntoTheDrawListWithGroupAlpha) {
    Image& image = UiBuilder::CreateImage(Root(), "Panel", glm::vec4(1, 0, 0, 1), {200, 100});
    auto& group = image.GetGameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    DrawFrame([](const ImDrawList& list) {
        // A plain image is one quad with four corners.
        ASSERT_EQ(list.VtxBuffer.Size, 4);
        const ImVec4 c = ImGui::ColorConvertU32ToFloat4(list.VtxBuffer[0].col);
        EXPECT_NEAR(c.x, 1.0f, 0.01f);
        EXPECT_NEAR(c.w, 0.5f, 0.01f);
        // Screen y up becomes ImGui's y down: the panel's top-left corner at window (220, 455).
        EXPECT_FLOAT_EQ(list.VtxBuffer[1].pos.x, 220.0f);
        // At scale 0.5 the panel is 100 x 50 pixels around (270, 480), so its corner is at 270 -
        // 50 and 480 - 25.
        EXPECT_FLOAT_EQ(list.VtxBuffer[1].pos.y, 455.0f);
    });
    group.SetAlpha(0.0f);
    // At zero alpha no vertices are written at all, rather than transparent ones.
    DrawFrame([](const ImDrawList& list) { EXPECT_EQ(list.VtxBuffer.Size, 0); });
    group.SetAlpha(1.0f);
    UiBuilder::CreateText(Root(), "Label", "Hi", 40);
    DrawFrame([](const ImDrawList& list) { EXPECT_EQ(list.VtxBuffer.Size, 4 + 2 * 4); });  // a quad per glyph
}

TEST_F(UiDrawFrameTest, AShrinkingTextStaysInsideItsRectangleWhereAPlainOneRunsOver) {
    // 200 x 60 reference units at scale 0.5, centred: window rows 465 to 495.
    Text& text = UiBuilder::CreateText(Root(), "Wording",
                                       "Please read these terms, which set out how this game may be used, before you "
                                       "start, and tap the button below when you are ready to go on.",
                                       20, {200, 60});
    text.SetAlignment(ETextAnchor::UpperLeft);
    // The highest and lowest window rows that any vertex touches; y grows downwards, so the bottom
    // is the larger number.
    auto rows = [](const ImDrawList& list) {
        float top = 1e9f, bottom = -1e9f;
        for (const ImDrawVert& v : list.VtxBuffer) {
            top = std::min(top, v.pos.y);
            bottom = std::max(bottom, v.pos.y);
        }
        return std::pair{top, bottom};
    };
    // The rectangle ends at row 495; 505 demands a clear overrun, not a rounding error.
    DrawFrame([&](const ImDrawList& list) { EXPECT_GT(rows(list).second, 505.0f) << "the plain text runs over"; });
    text.SetShrinkToFit(true);
    DrawFrame([&](const ImDrawList& list) {
        const auto [top, bottom] = rows(list);
        // One pixel of slack on either side of rows 465 to 495.
        EXPECT_GE(top, 464.0f);
        EXPECT_LE(bottom, 496.0f);
        EXPECT_GT(bottom, 480.0f) << "shrunk only as far as needed";
    });
    text.SetText("Short");
    DrawFrame([&](const ImDrawList& list) {
        // A text that fits keeps its set size: 20 units at scale 0.5 is one 10-pixel line.
        const auto [top, bottom] = rows(list);
        EXPECT_GT(bottom - top, 6.0f);
        // One 10-pixel line from the top at 465 ends at 475, with one pixel of slack.
        EXPECT_LE(bottom, 476.0f);
    });
}

TEST_F(UiDrawFrameTest, ScrollViewportClipsItsContent) {
    // 800 x 1000 units at scale 0.5 are 400 x 500 pixels around (270, 480), which gives the clip
    // rectangle looked for below.
    ScrollRect& scroll = UiBuilder::CreateScrollView(Root(), "Scroll", {800, 1000});
    UiBuilder::CreateImage(*scroll.Content(), "Item", glm::vec4(1.0f), {0, 300});
    DrawFrame([](const ImDrawList& list) {
        // The item's triangles are drawn with the viewport's clip (window 70..470, 230..730).
        bool found = false;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            const ImVec4 c = cmd.ClipRect;
            // Commands without elements are skipped, since a clip that was set but never drawn
            // with proves nothing.
            if (cmd.ElemCount > 0 && c.x == 70.0f && c.y == 230.0f && c.z == 470.0f && c.w == 730.0f) found = true;
        }
        EXPECT_TRUE(found);
    });
}

TEST_F(UiDrawFrameTest, HeadlessFramesDrawNothingThemselves) {
    // A pump, input and UI system of its own keep the fixture's canvas out of this frame.
    testing::FramePump headless;
    Input headlessInput;
    UiLayer layer(headless.App(), headlessInput, nullptr);
    UiSystem drawing(headless.App(), &headlessInput, &layer, nullptr);
    UiBuilder::CreateImage(UiBuilder::CreateCanvas(headless.TestScene()).Rect(), "Panel");
    // -1 tells a callback that never ran from one that found no vertices.
    int vertices = -1;
    HookHandle read = layer.AddDrawCallback([&] { vertices = ImGui::GetBackgroundDrawList()->VtxBuffer.Size; });
    headless.Pump(1);
    EXPECT_EQ(vertices, 0);
    EXPECT_EQ(drawing.DrawOrder().size(), 1u);  // still laid out and hit-testable
    EXPECT_NE(drawing.Raycast({270, 480}), nullptr);
}

}  // namespace
}  // namespace engine::ui
