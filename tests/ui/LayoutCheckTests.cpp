// Every layout of assets/ui loads against its views, and on three windows every node (shown or
// not) lies in the window, no text overflows its rectangle, no two buttons of a layout that can
// show together overlap, and on the small portrait phone texts are at least 14 px and buttons 44 px
// each way. Text widths are estimated at 0.62 em a character (DejaVu Sans runs narrower). Two
// siblings of which one starts hidden are alternatives (tabs, a buy or a free offer): buttons
// under them never show together. A screen that builds more than its file (rows put into their
// places) is checked as it is built.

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

#include <algorithm>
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

// Characters of a UTF-8 text, not its bytes (the gem sign is one).
size_t Characters(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// False when the two lie under sibling nodes of which one starts hidden.
bool CanShowTogether(const engine::GameObject& a, const engine::GameObject& b) {
    std::vector<const engine::GameObject*> up;
    for (const engine::Transform* t = &a.GetTransform(); t; t = t->Parent()) up.push_back(&t->GetGameObject());
    const engine::GameObject* belowB = &b;
    for (const engine::Transform* t = &b.GetTransform(); t; t = t->Parent()) {
        const engine::GameObject* at = &t->GetGameObject();
        auto common = std::find(up.begin(), up.end(), at);
        if (common == up.end()) {
            belowB = at;
            continue;
        }
        if (common == up.begin() || at == &b) return true;  // one holds the other
        const engine::GameObject* belowA = *(common - 1);
        return belowA->ActiveSelf() && belowB->ActiveSelf();
    }
    return true;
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
        if (entry.built) {
            EXPECT_TRUE(entry.built(errors).has_value()) << errors.Joined();
        }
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
    std::optional<UiLayoutEntry> entry;
    for (const UiLayoutEntry& e : UiLayoutCatalog())
        if (e.name == p.layout) entry = e;
    ASSERT_TRUE(entry.has_value());
    engine::testing::FramePump pump;
    engine::ui::UiSystem system(pump.App(), nullptr, nullptr, nullptr);
    system.SetHeadlessScreenSize(p.screen);
    engine::RecordErrors errors;
    std::optional<UiLayoutRecord> record =
        entry->built ? entry->built(errors) : UiLayout::Read(p.layout, entry->views, errors);
    ASSERT_TRUE(record.has_value()) << errors.Joined();
    std::optional<UiLayout> layout = UiLayout::Build(pump.TestScene(), *record);
    layout->Root().SetActive(true);
    pump.Pump(2);
    const float scale = layout->Canvas().ScaleFactor();
    const bool phone = p.screen == glm::vec2(540, 960);

    struct Placed {
        std::string name;
        Box box;
        const engine::GameObject* node;
    };
    std::vector<Placed> buttons;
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
            const float width = 0.62f * px * static_cast<float>(Characters(text->GetText()));
            EXPECT_LE(width, box.Size().x + 0.5f) << name << " \"" << text->GetText() << "\"";
            if (!text->GetText().empty()) EXPECT_LE(px * 1.17f, box.Size().y + 0.5f) << name;
        }
        if (rect->GetGameObject().GetComponent<engine::ui::Button>()) {
            if (phone) {
                EXPECT_GE(box.Size().x, 44.0f) << name;
                EXPECT_GE(box.Size().y, 44.0f) << name;
            }
            for (const Placed& other : buttons)
                if (CanShowTogether(rect->GetGameObject(), *other.node)) {
                    EXPECT_FALSE(box.min.x < other.box.max.x && other.box.min.x < box.max.x &&
                                 box.min.y < other.box.max.y && other.box.min.y < box.max.y)
                        << name << " overlaps " << other.name;
                }
            buttons.push_back({name, box, &rect->GetGameObject()});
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
