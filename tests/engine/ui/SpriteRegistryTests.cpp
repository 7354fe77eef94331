// Named sprites: images take art by name from a registry and draw it into their rect's box,
// turned and scaled with it and tinted by the image colour.

#include "UiTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiLayer.h"

#include <imgui.h>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace engine::ui {
namespace {

TEST(SpriteRegistry, FindsByNameAndKeepsHandedOutSpritesWhenReplaced) {
    // A registry of the test's own, so Names() lists nothing but what is registered here.
    SpriteRegistry registry;
    EXPECT_EQ(registry.Find("dot"), nullptr);
    int first = 0, second = 0;
    const NamedSprite& dot =
        registry.Register("dot", [&](ImDrawList&, const SpriteBox&, const glm::vec4&) { ++first; });
    EXPECT_EQ(registry.Find("dot"), &dot);
    EXPECT_EQ(dot.name, "dot");
    // Registering the name again swaps the art inside the existing slot. A reference handed out
    // earlier stays valid and draws the new art, and the name is still listed once.
    registry.Register("dot", [&](ImDrawList&, const SpriteBox&, const glm::vec4&) { ++second; });
    ASSERT_EQ(registry.Find("dot"), &dot) << "the same slot, new art";
    ImDrawList* list = nullptr;
    dot.draw(*list, SpriteBox{}, glm::vec4(1.0f));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"dot"}));
}

// Each test runs the constructor again, which puts a callback holding the current fixture into the
// shared slot for test_box. The art records each box and tint it is given.
class NamedSpriteDrawTest : public UiTest {
protected:
    NamedSpriteDrawTest() {
        SpriteRegistry::Shared().Register("test_box", [this](ImDrawList& list, const SpriteBox& box,
                                                             const glm::vec4& t) {
            boxes.push_back(box);
            tints.push_back(t);
            const int before = list.VtxBuffer.Size;
            list.AddTriangleFilled(ImVec2(box.At(-1, -1).x, box.At(-1, -1).y), ImVec2(box.At(1, -1).x, box.At(1, -1).y),
                                   ImVec2(box.At(0, 1).x, box.At(0, 1).y), IM_COL32_WHITE);
            // The list may already hold other drawings, so the art's share is a difference. It is
            // measured because ImGui adds edge vertices to a triangle when anti-aliased fill is
            // on.
            artVertices = list.VtxBuffer.Size - before;
        });
    }
    // Draws the UI inside a live ImGui frame. The callback runs during Pump, and check is called
    // in there, right after Draw, while the list holds that frame's vertices. The handle is
    // declared after the layer and so is destroyed before it.
    void DrawFrame(const std::function<void(const ImDrawList&)>& check = nullptr) {
        UiLayer layer(pump.App(), input, nullptr);
        HookHandle h = layer.AddDrawCallback([&] {
            ImDrawList& list = *ImGui::GetBackgroundDrawList();
            system.Draw(list);
            if (check) check(list);
        });
        pump.Pump(1);
    }
    std::vector<SpriteBox> boxes;
    std::vector<glm::vec4> tints;
    int artVertices = 0;
};

TEST_F(NamedSpriteDrawTest, AnImageDrawsItsNamedArtInItsBoxTintedByItsColour) {
    // 200 x 100 reference units at scale 0.5, centred on the 540 x 960 screen.
    Image& image = UiBuilder::CreateImage(Root(), "Icon", glm::vec4(1, 0.5f, 0.25f, 1), {200, 100});
    ASSERT_TRUE(image.SetSprite("test_box"));
    EXPECT_EQ(image.SpriteName(), "test_box");
    DrawFrame([this](const ImDrawList& list) {
        EXPECT_GT(artVertices, 0);
        EXPECT_EQ(list.VtxBuffer.Size, artVertices) << "the art alone, no flat quad";
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FLOAT_EQ(boxes[0].centre.x, 270.0f);
    EXPECT_FLOAT_EQ(boxes[0].centre.y, 480.0f);
    // The axes are half extents: 200 x 100 units are 100 x 50 px, so 50 along u and 25 along v.
    // Radius equals the shorter one.
    EXPECT_FLOAT_EQ(boxes[0].axisX.x, 50.0f);
    EXPECT_FLOAT_EQ(boxes[0].axisY.y, -25.0f) << "v up is window y down";
    EXPECT_FLOAT_EQ(boxes[0].Radius(), 25.0f);
    EXPECT_FLOAT_EQ(tints[0].g, 0.5f);

    // A quarter turn counter-clockwise: +u points up the screen.
    image.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    DrawFrame();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[1].axisX.x, 0.0f, 1e-3f);
    EXPECT_NEAR(boxes[1].axisX.y, -50.0f, 1e-3f);
}

TEST_F(NamedSpriteDrawTest, AnUnknownNameLeavesTheFlatColourAndAFillCutsTheArt) {
    Image& image = UiBuilder::CreateImage(Root(), "Icon", glm::vec4(1.0f), {200, 100});
    ASSERT_TRUE(image.SetSprite("test_box"));
    // A failed lookup also drops the sprite set before it, so the image falls back to one flat
    // quad of 4 vertices.
    EXPECT_FALSE(image.SetSprite("no_such_sprite"));
    EXPECT_EQ(image.GetNamedSprite(), nullptr);
    EXPECT_TRUE(image.SpriteName().empty());
    DrawFrame([](const ImDrawList& list) { EXPECT_EQ(list.VtxBuffer.Size, 4); });
    EXPECT_TRUE(boxes.empty());

    image.SetSprite("test_box");
    image.SetType(EImageType::Filled);
    image.SetFillMethod(EFillMethod::Horizontal);
    image.SetFillAmount(0.25f);
    DrawFrame([](const ImDrawList& list) {
        // The art's triangle under a clip of the left quarter: window x 220..245.
        bool clipped = false;
        // The fill cuts the art with a clip rectangle, whose x and z are its left and right edges.
        // The image spans 220..320, and a quarter of those 100 px ends at 245.
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            if (cmd.ElemCount > 0 && cmd.ClipRect.x == 220.0f && cmd.ClipRect.z == 245.0f) clipped = true;
        EXPECT_TRUE(clipped);
    });
    image.SetFillAmount(0.0f);
    DrawFrame([](const ImDrawList& list) { EXPECT_EQ(list.VtxBuffer.Size, 0); });
}

// The veil's order and up draw in the late pass, over every drawing of the ordinary one.
TEST_F(NamedSpriteDrawTest, CanvasesFromTheVeilsOrderUpDrawOnlyInTheLatePass) {
    UiBuilder::CreateImage(Root(), "Hud", glm::vec4(1.0f), {100, 100});
    // The veil sits exactly at kVeilOrder, so the limit itself is shown to belong to the late
    // pass.
    Canvas& veil = UiBuilder::CreateCanvas(pump.TestScene(), "Veil", Canvas::kVeilOrder);
    Image& cover = UiBuilder::CreateImage(veil.Rect(), "Cover", glm::vec4(1.0f), {100, 100});
    cover.SetSprite("test_box");
    pump.Pump(1);
    auto draw = [&](bool late) {
        boxes.clear();
        int vertices = 0;
        UiLayer layer(pump.App(), input, nullptr);
        HookHandle h = layer.AddDrawCallback([&] {
            ImDrawList& list = *ImGui::GetBackgroundDrawList();
            // Should the callback run more than once in the pumped frame, only the last draw's
            // boxes remain, in step with vertices, which is overwritten.
            boxes.clear();
            system.Draw(list, late);
            vertices = list.VtxBuffer.Size;
        });
        pump.Pump(1);
        return vertices;
    };
    EXPECT_EQ(draw(false), 4) << "the HUD's flat quad only";
    EXPECT_TRUE(boxes.empty());
    const int late = draw(true);
    // Without this, art that drew nothing would pass the next check as 0 == 0.
    EXPECT_GT(artVertices, 0);
    EXPECT_EQ(late, artVertices) << "the veil's art only";
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
}  // namespace engine::ui
