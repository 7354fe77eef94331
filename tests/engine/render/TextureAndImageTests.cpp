/*
 * Exercises pixel storage in two forms: textures, which carry a version that tells when their
 * texels changed, and images, which can be flipped and stored as PNG. Textures are checked in both
 * a four-byte and a one-byte format, through the pixel accessors and through the raw bytes beneath
 * them. Direct byte edits need a closing Apply before the version moves. Image failures are
 * reported by a return value and an error string, whereas a texture given too few pixels throws.
 */
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(Texture2DTest, WritesBumpTheVersionAndOutOfRangeIsIgnored) {
    Texture2D texture(4, 2, {10, 20, 30, 255});
    EXPECT_EQ(texture.GetPixel(3, 1), (Color32{10, 20, 30, 255}));
    const uint64_t v0 = texture.Version();

    texture.SetPixel(3, 1, {1, 2, 3, 4});
    EXPECT_EQ(texture.GetPixel(3, 1), (Color32{1, 2, 3, 4}));
    EXPECT_GT(texture.Version(), v0);

    const uint64_t v1 = texture.Version();
    texture.SetPixel(4, 0, {9, 9, 9, 9});
    texture.SetPixel(-1, 0, {9, 9, 9, 9});
    EXPECT_EQ(texture.Version(), v1);
    // A read outside the texture gives zero in all four channels, not the nearest texel or the
    // fill colour.
    EXPECT_EQ(texture.GetPixel(4, 0), (Color32{0, 0, 0, 0}));
}

TEST(Texture2DTest, SetPixelsNeedsEveryPixel) {
    Texture2D texture(2, 2);
    EXPECT_THROW(texture.SetPixels(std::vector<Color32>(3)), std::invalid_argument);
    texture.SetPixels(std::vector<Color32>(4, {5, 6, 7, 8}));
    EXPECT_EQ(texture.GetPixel(1, 1), (Color32{5, 6, 7, 8}));
}

TEST(Texture2DTest, SizesBelowOneAreRaised) {
    Texture2D texture(0, -3);
    EXPECT_EQ(texture.Width(), 1);
    EXPECT_EQ(texture.Height(), 1);
    EXPECT_EQ(texture.Bytes().size(), 4u);  // one RGBA texel
}

TEST(Texture2DTest, SingleChannelTexelsReadAsTheShaderSeesThemAndWritesKeepTheRed) {
    Texture2D mask(3, 2, ETextureFormat::R8, {200, 7, 8, 9});
    EXPECT_EQ(mask.Format(), ETextureFormat::R8);
    EXPECT_EQ(mask.BytesPerTexel(), 1);
    EXPECT_EQ(mask.Bytes(), std::vector<uint8_t>(6, 200));
    // Only red is stored in R8; green and blue read as 0 and alpha as 255, whatever the fill
    // colour had there.
    EXPECT_EQ(mask.GetPixel(2, 1), (Color32{200, 0, 0, 255}));

    mask.SetPixel(1, 1, {10, 20, 30, 40});
    EXPECT_EQ(mask.GetPixel(1, 1), (Color32{10, 0, 0, 255}));
    EXPECT_EQ(mask.Bytes()[1 * 3 + 1], 10);  // row 1, column 1
    mask.SetPixels(std::vector<Color32>(6, {5, 6, 7, 8}));
    EXPECT_EQ(mask.Bytes(), std::vector<uint8_t>(6, 5));
    EXPECT_THROW(mask.SetPixels(std::vector<Color32>(5)), std::invalid_argument);
    // Alpha 0 sets an out-of-range read apart from a stored R8 texel, which reads with alpha 255.
    EXPECT_EQ(mask.GetPixel(3, 0), (Color32{0, 0, 0, 0}));
}

TEST(Texture2DTest, RgbaBytesAreTheTexelsInRowOrder) {
    Texture2D texture(2, 2, {1, 2, 3, 4});
    texture.SetPixel(1, 0, {9, 8, 7, 6});
    EXPECT_EQ(texture.Bytes().size(), 16u);
    // At four bytes per texel, bytes 4 to 7 are texel (1, 0), and byte 8 starts the second row.
    EXPECT_EQ(std::vector<uint8_t>(texture.Bytes().begin() + 4, texture.Bytes().begin() + 8),
              (std::vector<uint8_t>{9, 8, 7, 6}));
    EXPECT_EQ(texture.Bytes()[8], 1);
}

TEST(Texture2DTest, InPlaceWritesWaitForApplyToBumpTheVersion) {
    for (ETextureFormat format : {ETextureFormat::Rgba8, ETextureFormat::R8}) {
        Texture2D texture(4, 4, format, {0, 0, 0, 0});
        const uint64_t v0 = texture.Version();
        // Row 1, column 1 of a width of 4 is texel 5, so the edit lands at byte 20 in Rgba8 and
        // byte 5 in R8. In both formats the first byte of a texel is its red.
        texture.EditBytes()[texture.BytesPerTexel() * 5] = 255;  // texel (1, 1)
        EXPECT_EQ(texture.Version(), v0);
        EXPECT_EQ(texture.GetPixel(1, 1).r, 255);
        texture.Apply();
        EXPECT_EQ(texture.Version(), v0 + 1);
    }
}

class ImageFlipTest : public ::testing::TestWithParam<int> {};

TEST_P(ImageFlipTest, FlipSwapsRowsAndTwiceRestores) {
    const int height = GetParam();
    Image image(3, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3; ++x) image.SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    image.FlipVertically();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3; ++x) ASSERT_EQ(image.GetPixel(x, y).g, height - 1 - y);
    image.FlipVertically();
    EXPECT_EQ(image.GetPixel(2, 0), (Color32{2, 0, 0, 255}));
}

// One row has nothing to swap, two is a single swap, and five leaves a middle row in place.
INSTANTIATE_TEST_SUITE_P(Heights, ImageFlipTest, ::testing::Values(1, 2, 5));

TEST(ImageTest, PngRoundTripKeepsPixelsAndOrientation) {
    const auto path = std::filesystem::temp_directory_path() / "mowland_image_roundtrip.png";
    Image image(4, 3, {0, 0, 255, 255});
    // A single red corner on blue makes a flipped or mirrored result visible, which a plain fill
    // would hide.
    image.SetPixel(0, 0, {255, 0, 0, 255});  // top-left
    std::string error;
    ASSERT_TRUE(image.SavePng(path.string(), error)) << error;
    const Image back = Image::LoadPng(path.string(), error);
    ASSERT_EQ(back.Width(), 4);
    ASSERT_EQ(back.Height(), 3);
    EXPECT_EQ(back.GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(back.GetPixel(3, 2), (Color32{0, 0, 255, 255}));
    std::filesystem::remove(path);
}

TEST(ImageTest, SavingToAMissingFolderOrAnEmptyImageFails) {
    std::string error;
    EXPECT_FALSE(Image(2, 2).SavePng("/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
    EXPECT_FALSE(Image().SavePng("/tmp/empty.png", error));
    // A failed load does not throw; it returns an empty image, so callers have to test Empty()
    // before using the pixels.
    EXPECT_TRUE(Image::LoadPng("/nonexistent-folder/x.png", error).Empty());
}

}  // namespace
}  // namespace engine
