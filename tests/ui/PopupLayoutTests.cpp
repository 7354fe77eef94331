// The gem popup's layout on three windows: every part lies inside the window, no two buttons
// overlap, and on the small portrait phone texts are at least 14 px and buttons 44 px each way.
// Text widths are estimated at 0.62 em a character (DejaVu Sans runs narrower), so a text that
// passes here fits its rectangle.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "ui/hud/TripleGemsPopupView.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <array>
#include <cfloat>
#include <string>
#include <vector>

namespace game {
namespace {

// An axis-aligned rectangle in screen pixels, kept as two opposite corners so that containment and
// overlap are plain comparisons.
struct Box {
    glm::vec2 min, max;
    glm::vec2 Size() const { return max - min; }
};

Box BoundsOf(const engine::ui::RectTransform& rect) {
    std::array<glm::vec3, 4> corners;
    rect.GetWorldCorners(corners);
    // Starts inside out, so the first corner replaces both ends. Taking the minimum and maximum
    // over the four corners makes the result independent of their order.
    Box b{glm::vec2(FLT_MAX), glm::vec2(-FLT_MAX)};
    for (const auto& c : corners) {
        b.min = glm::min(b.min, glm::vec2(c));
        b.max = glm::max(b.max, glm::vec2(c));
    }
    return b;
}

struct Window {
    glm::vec2 size;
};

class PopupLayout : public ::testing::TestWithParam<Window> {};

TEST_P(PopupLayout, FitsTheWindowAndReads) {
    const glm::vec2 screen = GetParam().size;
    engine::testing::FramePump pump;
    // Built on the pump's app, so the pump is declared first and is destroyed after it.
    engine::ui::UiSystem system(pump.App(), nullptr, nullptr, nullptr);
    system.SetHeadlessScreenSize(screen);
    TripleGemsPopupView& popup = TripleGemsPopupView::Build(pump.TestScene());
    popup.SetActive(true);
    // The rectangles are measured after these two frames, once the popup is active and the screen
    // size is set.
    pump.Pump(2);
    const auto* canvas = popup.GetGameObject().GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Turns canvas units into pixels: a font size of 20 at scale 1.5 is drawn 30 px high.
    const float scale = canvas->ScaleFactor();
    const bool phone = screen == glm::vec2(540, 960);

    std::vector<Box> buttons;
    for (auto* rect : popup.GetGameObject().GetComponentsInChildren<engine::ui::RectTransform>(true)) {
        const std::string name = rect->GetGameObject().Name();
        const Box box = BoundsOf(*rect);
        // Half a pixel of slack at each edge absorbs rounding in the scaled corners.
        EXPECT_GE(box.min.x, -0.5f) << name;
        EXPECT_GE(box.min.y, -0.5f) << name;
        EXPECT_LE(box.max.x, screen.x + 0.5f) << name;
        EXPECT_LE(box.max.y, screen.y + 0.5f) << name;
        if (const auto* text = rect->GetGameObject().GetComponent<engine::ui::Text>()) {
            const float px = text->FontSize() * scale;
            if (phone) EXPECT_GE(px, 14.0f) << name;
            // Ten characters at 14 px need 0.62 * 14 * 10 = 86.8 px. The size counts bytes, so a
            // multi-byte character only makes the estimate stricter.
            const float width = 0.62f * px * static_cast<float>(text->GetText().size());
            EXPECT_LE(width, box.Size().x + 0.5f) << name << " \"" << text->GetText() << "\"";
            EXPECT_LE(px * 1.17f, box.Size().y + 0.5f) << name;  // DejaVu's line height
        }
        if (rect->GetGameObject().GetComponent<engine::ui::Button>()) {
            if (phone) {
                EXPECT_GE(box.Size().x, 44.0f) << name;
                EXPECT_GE(box.Size().y, 44.0f) << name;
            }
            // Each button is compared with those found before it, so every pair is tested once.
            // The comparisons are strict: boxes spanning x 0..100 and 100..200 share an edge and
            // still pass.
            for (const Box& other : buttons)
                EXPECT_FALSE(box.min.x < other.max.x && other.min.x < box.max.x && box.min.y < other.max.y &&
                             other.min.y < box.max.y)
                    << name << " overlaps another button";
            buttons.push_back(box);
        }
    }
    // Without this count, a popup with no buttons would pass the checks above.
    EXPECT_EQ(buttons.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Windows, PopupLayout,
                         ::testing::Values(Window{{540, 960}}, Window{{720, 1280}}, Window{{960, 540}}),
                         [](const auto& info) {
                             return engine::testing::CaseName(static_cast<int>(info.param.size.x), "x",
                                                              static_cast<int>(info.param.size.y));
                         });

}  // namespace
}  // namespace game
