/*
 * Covers the CPU side of a voxel texture and the way a property block stores named values. Texture
 * writes go through bounds checks into one flat array, and a version number rises with each
 * accepted change so that a stale upload can be noticed. The block keeps one entry per name,
 * whatever kind was set last.
 */
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Texture3D.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

TEST(Texture3D, VoxelsAreStoredXFastestThenYThenZ) {
    Texture3D tex(3, 2, 4, {0, 0, 0});
    ASSERT_TRUE(tex.SetPixel(2, 1, 3, {10, 20, 30}));
    EXPECT_EQ(tex.Pixels().size(), 24u);
    // The index is (z * height + y) * width + x, here (3 * 2 + 1) * 3 + 2 = 23, the last of the 24
    // voxels.
    EXPECT_EQ(tex.Pixels()[(3 * 2 + 1) * 3 + 2], (Rgb8{10, 20, 30}));
    EXPECT_EQ(tex.GetPixel(2, 1, 3), (Rgb8{10, 20, 30}));
}

TEST(Texture3D, OutOfRangeWritesAreIgnoredAndLeaveTheVersion) {
    Texture3D tex(2, 2, 2, {1, 2, 3});
    const uint64_t before = tex.Version();
    // Naming std::tuple once fixes the element type for the braced entries after it. The last
    // entry is wrong on two axes at once.
    for (auto [x, y, z] : {std::tuple{-1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, -1, 5}})
        EXPECT_FALSE(tex.SetPixel(x, y, z, {9, 9, 9})) << x << "," << y << "," << z;
    EXPECT_EQ(tex.Version(), before);
    for (const Rgb8& v : tex.Pixels()) EXPECT_EQ(v, (Rgb8{1, 2, 3}));
    EXPECT_EQ(tex.GetPixel(5, 0, 0), Rgb8{});
}

TEST(Texture3D, WritesAndFillBumpTheVersionSoTheDeviceUploadsAgain) {
    Texture3D tex(1, 1, 1);
    const uint64_t v0 = tex.Version();
    tex.SetPixel(0, 0, 0, {1, 1, 1});
    EXPECT_GT(tex.Version(), v0);
    const uint64_t v1 = tex.Version();
    tex.Fill({2, 2, 2});
    EXPECT_GT(tex.Version(), v1);
}

TEST(Texture3D, SizesBelowOneAreRaised) {
    Texture3D tex(0, -3, 2);
    EXPECT_EQ(tex.Width(), 1);
    EXPECT_EQ(tex.Height(), 1);
    EXPECT_EQ(tex.Depth(), 2);
}

TEST(MaterialPropertyBlock, SettingANameAgainReplacesItsValueAndKind) {
    MaterialPropertyBlock block;
    block.SetFloat("_A", 1.0f);
    block.SetVector("_A", {1, 2, 3, 4});
    auto tex = std::make_shared<Texture3D>(1, 1, 1);
    block.SetTexture("_T", tex);
    EXPECT_EQ(block.Properties().size(), 2u);
    // The vector took over the name, so asking for the former kind gives null rather than the old
    // 1.0.
    EXPECT_EQ(block.GetFloat("_A"), nullptr);
    ASSERT_NE(block.GetVector("_A"), nullptr);
    EXPECT_EQ(*block.GetVector("_A"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(block.GetTexture3D("_T"), tex);
    EXPECT_EQ(block.GetTexture2D("_T"), nullptr);
    EXPECT_EQ(block.GetVector("_Missing"), nullptr);
}

}  // namespace
}  // namespace engine
