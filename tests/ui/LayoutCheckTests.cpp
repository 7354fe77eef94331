// Every layout of assets/ui loads against its views, and on three windows every node (shown or
// not) lies in the window, no text overflows its rectangle, no two buttons of a layout overlap,
// and on the small portrait phone texts are at least 14 px and buttons 44 px each way. Text widths
// are estimated at 0.62 em a character (DejaVu Sans runs narrower).

#include "engine/core/GameObject.h"
#include "engine/serial/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "ui/UiLayoutCatalog.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <array>
#include <cfloat>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

struct Box {
    glm::vec2 min, max;
    glm::vec2 Size() const { return max - min; }
};

Box BoundsOf(const engine::ui::RectTransform& rect) {
    std::array<glm::vec3, 4> corners;
    rect.GetWorldCorners(corners);
    Box b{glm::vec2(FLT_MAX), glm::vec2(-FLT_MAX)};
    for (const auto& c : corners) {
        b.min = glm::min(b.min, glm::vec2(c));
        b.max = glm::max(b.max, glm::vec2(c));
    }
    return b;
}

std::string PathOf(const engine::GameObject& go) {
    std::string path = go.Name();
    for (const engine::Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

TEST(Layouts, EveryFileIsListedAndEveryListedLayoutLoads) {
    std::set<std::string> listed;
    for (const UiLayoutEntry& entry : UiLayoutCatalog()) {
        listed.insert(entry.name);
        engine::RecordErrors errors;
        EXPECT_TRUE(UiLayout::Read(entry.name, entry.views, errors).has_value()) << errors.Joined();
    }
    for (const std::string& file : engine::Assets::Shared().Names("ui"))
        EXPECT_TRUE(listed.count(file)) << "assets/ui/" << file << ".json is read by no view";
}

struct Case {
    std::string layout;
    glm::vec2 screen;
};

class LayoutOnWindow : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutOnWindow, FitsAndReads) {
    const Case& p = GetParam();
    std::vector<UiViewSchema> views;
    for (const UiLayoutEntry& entry : UiLayoutCatalog())
        if (entry.name == p.layout) views = entry.views;
    engine::testing::FramePump pump;
    engine::ui::UiSystem system(pump.App(), nullptr, nullptr, nullptr);
    system.SetHeadlessScreenSize(p.screen);
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(pump.TestScene(), p.layout, views, errors);
    ASSERT_TRUE(layout.has_value()) << errors.Joined();
    layout->Root().SetActive(true);
    pump.Pump(2);
    const float scale = layout->Canvas().ScaleFactor();
    const bool phone = p.screen == glm::vec2(540, 960);

    std::vector<std::pair<std::string, Box>> buttons;
    for (auto* rect : layout->Root().GetComponentsInChildren<engine::ui::RectTransform>(true)) {
        const std::string name = PathOf(rect->GetGameObject());
        const Box box = BoundsOf(*rect);
        EXPECT_GE(box.min.x, -0.5f) << name;
        EXPECT_GE(box.min.y, -0.5f) << name;
        EXPECT_LE(box.max.x, p.screen.x + 0.5f) << name;
        EXPECT_LE(box.max.y, p.screen.y + 0.5f) << name;
        if (const auto* text = rect->GetGameObject().GetComponent<engine::ui::Text>()) {
            // Drawn at the rectangle's own scale on screen, as the text draws itself.
            const float units = rect->GetRect().size.y;
            const float px = text->FontSize() * (units > 0.0f ? box.Size().y / units : scale);
            if (phone) EXPECT_GE(px, 14.0f) << name;
            const float width = 0.62f * px * static_cast<float>(text->GetText().size());
            EXPECT_LE(width, box.Size().x + 0.5f) << name << " \"" << text->GetText() << "\"";
            if (!text->GetText().empty()) EXPECT_LE(px * 1.17f, box.Size().y + 0.5f) << name;
        }
        if (rect->GetGameObject().GetComponent<engine::ui::Button>()) {
            if (phone) {
                EXPECT_GE(box.Size().x, 44.0f) << name;
                EXPECT_GE(box.Size().y, 44.0f) << name;
            }
            for (const auto& [otherName, other] : buttons)
                EXPECT_FALSE(box.min.x < other.max.x && other.min.x < box.max.x && box.min.y < other.max.y &&
                             other.min.y < box.max.y)
                    << name << " overlaps " << otherName;
            buttons.emplace_back(name, box);
        }
    }
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const UiLayoutEntry& entry : UiLayoutCatalog())
        for (glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(720, 1280), glm::vec2(960, 540)})
            cases.push_back({entry.name, screen});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, LayoutOnWindow, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return engine::testing::CaseName(info.param.layout, static_cast<int>(info.param.screen.x), "x",
                                     static_cast<int>(info.param.screen.y));
});

}  // namespace
}  // namespace game
