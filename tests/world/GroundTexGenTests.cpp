/*
 * Checks how GroundTexGen turns grass blocks into a texture with one pixel per cell. Start takes
 * the bounds of the blocks, lets later blocks paint over earlier ones, hands texture and offset to
 * the material hook and keeps the texture until the next Start or Destroy. Pixel coordinates count
 * from the bounds' min corner, which the texture carries as its offset.
 */
#include "world/gen/GroundTexGen.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

using V = glm::ivec2;

std::shared_ptr<GrassTypesConfig> Types() {
    auto t = std::make_shared<GrassTypesConfig>();
    t->Types[EGrass::Green].GroundLightLine = {0, 1, 0, 1};
    t->Types[EGrass::Yellow].GroundLightLine = {1, 0.5f, 0, 0.25f};
    return t;
}

TEST(GroundTexGen, PaintsOnePixelPerCellOverTheBlocksBounds) {
    GroundTexGen gen(Types(), {{{0, 0}, EGrass::Green}, {{2, 1}, EGrass::Yellow}});
    std::shared_ptr<const GroundTexture> given;
    // Starts at a value these blocks would not give, so (0, 0) below proves that the hook ran and
    // set it.
    glm::vec2 offset{-1, -1};
    gen.SetMaterialHook([&](const std::shared_ptr<const GroundTexture>& t, glm::vec2 o) {
        given = t;
        offset = o;
    });
    gen.Start();
    ASSERT_TRUE(given);
    EXPECT_EQ(given, gen.Texture());
    EXPECT_EQ(given->Width, 3);
    EXPECT_EQ(given->Height, 2);
    EXPECT_EQ(offset, glm::vec2(0, 0));
    EXPECT_EQ(given->At(0, 0), (engine::Color32{0, 255, 0, 255}));
    // The yellow's green part of 0.5 becomes 127.5 and rounds to 128; its alpha of 0.25 is
    // dropped.
    EXPECT_EQ(given->At(2, 1), (engine::Color32{255, 128, 0, 255}));  // colour only: opaque
    for (V p : {V(1, 0), V(2, 0), V(0, 1), V(1, 1)}) EXPECT_EQ(given->At(p.x, p.y), (engine::Color32{0, 0, 0, 255}));
}

TEST(GroundTexGen, OffsetIsTheBoundsMinCorner) {
    GroundTexGen gen(Types(), {{{-5, 3}, EGrass::Green}, {{-4, 6}, EGrass::Green}});
    gen.Start();
    EXPECT_EQ(gen.Texture()->Offset, V(-5, 3));
    EXPECT_EQ(gen.Texture()->Height, 4);
}

TEST(GroundTexGen, LaterBlockOnACellWins) {
    GroundTexGen gen(Types(), {{{1, 1}, EGrass::Green}, {{1, 1}, EGrass::Yellow}});
    gen.Start();
    EXPECT_EQ(gen.Texture()->At(0, 0).r, 255);
}

TEST(GroundTexGen, NoBlocksGiveAnEmptyTexture) {
    GroundTexGen gen(Types(), {});
    gen.Start();
    ASSERT_TRUE(gen.Texture());
    EXPECT_EQ(gen.Texture()->Width, 0);
    EXPECT_EQ(gen.Texture()->Height, 0);
    EXPECT_EQ(gen.Texture()->Offset, V(0, 0));
    EXPECT_TRUE(gen.Texture()->Pixels.empty());
}

TEST(GroundTexGen, AbsurdSpanIsLoggedAndLeftEmpty) {
    engine::LogCapture log;
    // The width would be 4,000,000,001, more than a 32-bit int holds, so a plain int subtraction
    // of the bounds would overflow.
    GroundTexGen gen(Types(), {{{-2000000000, 0}, EGrass::Green}, {{2000000000, 0}, EGrass::Green}});
    gen.Start();
    EXPECT_EQ(gen.Texture()->Width, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GroundTexGen"));
}

TEST(GroundTexGen, RestartReleasesThePreviousTexture) {
    GroundTexGen gen(Types(), {{{0, 0}, EGrass::Green}});
    gen.Start();
    // A weak pointer doesn't keep the texture alive, so it expires only if the generator drops its
    // own reference on restart.
    std::weak_ptr<const GroundTexture> first = gen.Texture();
    gen.Start();
    EXPECT_TRUE(first.expired());
    gen.Destroy();
    EXPECT_FALSE(gen.Texture());
}

}  // namespace
}  // namespace game
