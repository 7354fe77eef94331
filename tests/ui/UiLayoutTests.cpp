// Layouts as data: a file is checked against the fields its views read before anything is built,
// and a sound one builds the named tree its views find their parts in.

#include "ui/widgets/UiLayout.h"
#include "ui/widgets/UiSprites.h"

#include "core/config/RootConfigLoader.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace game {
namespace {

// The faultless base that the fault cases damage in one place. A new value is parsed on each call,
// so an edit in one case cannot leak into another. View fields point to nodes by names joined with
// slashes from the top level, such as Top/Gear.
nlohmann::json SoundLayout() {
    return nlohmann::json::parse(R"({
      "Canvas": "TestHud", "Order": 0,
      "Nodes": [
        {"Name": "Top", "Anchors": [0, 1, 1, 1], "Pivot": [0.5, 1], "Size": [0, 200],
         "Children": [
           {"Name": "Gear", "Size": [140, 140], "Position": [400, -100], "Button": {"Label": "S"}},
           {"Name": "Fill", "Size": [400, 40], "Image": {"Fill": "Radial360", "FillAmount": 0.25}},
           {"Name": "Star", "Size": [80, 80], "Position": [-400, -100], "Image": {"Sprite": "star"}},
           {"Name": "Mute", "Size": [64, 64], "Toggle": {"On": true, "Check": [1, 0, 0, 1]}}
         ]},
        {"Name": "Caption", "Size": [600, 80], "Text": {"Text": "Hello", "Size": 48}, "Active": false}
      ],
      "Views": {"TestView": {"gear": "Top/Gear", "fill": "Top/Fill", "caption": "Caption", "mute": "Top/Mute"}}
    })");
}

// Lists what the view expects: a field name and the kind of component its node must carry. The
// trailing true marks badge as optional, so the sound layout may leave it out, while the other
// four fields are required.
UiViewSchema TestSchema() {
    return {"TestView",
            {{"gear", EUiElement::Button},
             {"fill", EUiElement::Image},
             {"caption", EUiElement::Text},
             {"mute", EUiElement::Toggle},
             {"badge", EUiElement::Node, true}}};
}

// One damaged layout: the edit changes a fresh copy of the sound one, and the name becomes the
// test's name.
struct Fault {
    std::string name;
    std::function<void(nlohmann::json&)> edit;
    std::string expected;  // a part of the error line
};

class UiLayoutFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(UiLayoutFaults, AreErrorsNamingTheFileAndField) {
    nlohmann::json json = SoundLayout();
    GetParam().edit(json);
    engine::RecordErrors errors;
    UiLayoutRecord record;
    // Reading turns the JSON into a record and rejects faults of form. The check then compares the
    // record with the schema and runs only on a record that was read. A case passes whichever of
    // the two steps rejects it, as long as the message names the file and the field.
    const bool read = engine::ReadRecord(json, record, "ui/test.json", errors);
    const bool checked = read && UiLayout::Check(record, "ui/test.json", {TestSchema()}, errors);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(errors.Contains("ui/test.json")) << errors.Joined();
    EXPECT_TRUE(errors.Contains(GetParam().expected)) << errors.Joined();
}

// Indexes in the messages count from zero: Nodes[0] is Top, its Children[1] is Fill, and Nodes[1]
// is Caption. The two-graphics case adds an empty Image to Caption, which already has a Text, so
// the mere presence of a part counts. A dangling path and a wrong component are separate faults:
// Top/Cog does not exist, while Caption exists but is no button.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UiLayoutFaults,
    ::testing::Values(
        Fault{"dangling path", [](auto& j) { j["Views"]["TestView"]["gear"] = "Top/Cog"; },
              "Views.TestView.gear': no node at path 'Top/Cog'"},
        Fault{"missing element", [](auto& j) { j["Views"]["TestView"].erase("caption"); },
              "Views.TestView.caption': missing required field"},
        Fault{"unknown field", [](auto& j) { j["Views"]["TestView"]["cog"] = "Top/Gear"; },
              "Views.TestView.cog': unknown field"},
        Fault{"wrong component", [](auto& j) { j["Views"]["TestView"]["gear"] = "Caption"; },
              "node 'Caption' has no button component"},
        Fault{"missing view", [](auto& j) { j["Views"] = nlohmann::json::object(); }, "Views.TestView': missing view"},
        Fault{"unknown view", [](auto& j) { j["Views"]["OtherView"] = nlohmann::json::object(); },
              "Views.OtherView': unknown view"},
        Fault{"ill-typed field", [](auto& j) { j["Nodes"][0]["Size"] = "wide"; }, "Nodes[0].Size"},
        Fault{"unknown node field", [](auto& j) { j["Nodes"][1]["Colour"] = 1; }, "Nodes[1].Colour"},
        Fault{"two graphics", [](auto& j) { j["Nodes"][1]["Image"] = nlohmann::json::object(); },
              "at most one of Image, Text, Button, Slider and Toggle"},
        Fault{"toggle expected", [](auto& j) { j["Views"]["TestView"]["mute"] = "Top/Gear"; },
              "node 'Top/Gear' has no toggle component"},
        Fault{"twin names", [](auto& j) { j["Nodes"][1]["Name"] = "Top"; }, "two nodes are named 'Top'"},
        Fault{"fill out of range", [](auto& j) { j["Nodes"][0]["Children"][1]["Image"]["FillAmount"] = 2; },
              "FillAmount"},
        Fault{"unknown fill", [](auto& j) { j["Nodes"][0]["Children"][1]["Image"]["Fill"] = "Spiral"; }, "Fill"},
        Fault{"unknown sprite", [](auto& j) { j["Nodes"][0]["Children"][1]["Image"]["Sprite"] = "dragon"; },
              "Nodes[0].Children[1].Image.Sprite': no sprite named 'dragon'"},
        Fault{"ill-typed sprite", [](auto& j) { j["Nodes"][0]["Children"][1]["Image"]["Sprite"] = 7; },
              "Nodes[0].Children[1].Image.Sprite"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST(UiLayout, BuildsTheNamedTreeTheViewsFindTheirPartsIn) {
    engine::testing::FramePump pump;
    engine::ui::UiSystem system(pump.App(), nullptr, nullptr, nullptr);
    // A fixed screen size makes the corner positions at the end predictable.
    system.SetHeadlessScreenSize({540, 960});
    engine::RecordErrors errors;
    UiLayoutRecord record;
    ASSERT_TRUE(engine::ReadRecord(SoundLayout(), record, "ui/test.json", errors)) << errors.Joined();
    // Building comes after both reading and checking have passed, and the assertions stop the test
    // if either fails.
    ASSERT_TRUE(UiLayout::Check(record, "ui/test.json", {TestSchema()}, errors)) << errors.Joined();
    UiLayout layout = UiLayout::Build(pump.TestScene(), record);
    // One frame runs before the components and the corners are read.
    pump.Pump(1);

    EXPECT_EQ(layout.Root().Name(), "TestHud");
    // Get goes through the view: it looks up the path stored under the field name and returns that
    // node's component. Find, used further down, takes the path itself.
    auto* gear = layout.Get<engine::ui::Button>("TestView", "gear");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->GetGameObject().Name(), "Gear");
    auto* fill = layout.Get<engine::ui::Image>("TestView", "fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Type(), engine::ui::EImageType::Filled);
    EXPECT_EQ(fill->FillMethod(), engine::ui::EFillMethod::Radial360);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
    // Fill names no sprite in the layout, so its name stays empty even though it is a filled
    // image.
    EXPECT_TRUE(fill->SpriteName().empty());
    auto* star = layout.Find("Top/Star")->GetComponent<engine::ui::Image>();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->SpriteName(), "star");
    auto* caption = layout.Get<engine::ui::Text>("TestView", "caption");
    ASSERT_NE(caption, nullptr);
    // An inactive node is still built and can be found, so a view can hold it and show it later.
    EXPECT_FALSE(caption->GetGameObject().ActiveSelf());
    auto* mute = layout.Get<engine::ui::Toggle>("TestView", "mute");
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(mute->IsOn());
    // The check graphic is held by a more general type. This assertion proves that it is an Image,
    // which the static cast below depends on.
    ASSERT_NE(dynamic_cast<engine::ui::Image*>(mute->CheckGraphic()), nullptr);
    EXPECT_EQ(mute->CheckGraphic()->GetGameObject().ActiveSelf(), true);
    EXPECT_EQ(static_cast<engine::ui::Image*>(mute->CheckGraphic())->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(layout.Node("TestView", "badge"), nullptr);  // optional, left out
    EXPECT_EQ(layout.Find("Top/Nothing"), nullptr);

    // The top bar spans the canvas at its top edge: at 540 x 960 a reference unit is half a pixel.
    std::array<glm::vec3, 4> corners;
    // The corners used are 0 bottom left, 1 top left and 2 top right. The bar is 200 reference
    // units high, or 100 pixels, so its lower edge lies at 960 - 100 = 860. Its anchors run from 0
    // to 1 across, and a width of 0 adds nothing to that span.
    layout.Find("Top")->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, 960.0f, 0.5f);
    EXPECT_NEAR(corners[0].y, 860.0f, 0.5f);
    EXPECT_NEAR(corners[2].x, 540.0f, 0.5f);
}

TEST(UiSprites, TheArtHasEveryNamedSprite) {
    // A name must be registered and also have a drawing behind it, since an entry without one
    // would be found but show nothing.
    for (const char* name : {"coin", "gem", "star", "star_empty", "lock", "spinner", "arrow_left", "arrow_right",
                             "arrow_up", "arrow_down", "panel", "ring", "knob"}) {
        const engine::ui::NamedSprite* sprite = UiSprites::Registry().Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(sprite->draw) << name;
    }
    // The shop shows each skin by its icon: every skin of the shipped data has its art.
    const std::shared_ptr<RootConfig> config = LoadRootConfig(mowland::testing::SourceTree() / "assets" / "config");
    // Without this assertion an empty skin list would let the loop below pass without checking
    // anything.
    ASSERT_FALSE(config->Skins->SkinConfigs.empty());
    for (const auto& [skin, skinConfig] : config->Skins->SkinConfigs) {
        const engine::ui::NamedSprite* sprite = UiSprites::Registry().Find(skinConfig.Icon);
        ASSERT_NE(sprite, nullptr) << skinConfig.Icon;
        EXPECT_TRUE(sprite->draw) << skinConfig.Icon;
    }
    engine::ui::Image image;
    // An unknown name is reported by the return value and leaves the image without a sprite, so a
    // caller can notice it and choose another.
    EXPECT_FALSE(UiSprites::Apply(image, "dragon"));
    EXPECT_EQ(image.GetNamedSprite(), nullptr);
}

}  // namespace
}  // namespace game
