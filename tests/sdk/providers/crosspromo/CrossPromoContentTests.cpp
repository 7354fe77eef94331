/*
 * Checks how a content path turns into a picture: its prefix picks a loader, and the loader
 * answers a callback with the art and a success flag. The fixture prepares one sprite in an atlas
 * of its own and one small PNG in the resources folder, so the atlas, file and built-in routes
 * each have something real to find. Its Load helper builds a fresh set of loaders for each call.
 * Failures are recognised by the flag, the empty art and the logged error together.
 */
#include "sdk/providers/crosspromo/CrossPromoContent.h"

#include "engine/render/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"

#include <filesystem>
#include <typeinfo>

namespace sdk {
namespace {

class CrossPromoContentTests : public testing::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        Quorlane::Instance();
        // This registry belongs to the fixture, not to the process, so each test starts with "gem"
        // as its only sprite and needs no check for an earlier registration.
        atlas.Register("gem", [](ImDrawList&, const engine::ui::SpriteBox&, const glm::vec4&) {});
        _dir = std::filesystem::path(AssetsRoot()) / "resources";
        std::filesystem::create_directories(_dir / "crosspromo");
        // Width and height differ, so a loader that swapped them would be noticed.
        engine::Image picture(4, 2, engine::Color32{10, 20, 30, 255});
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its picture.
        ASSERT_TRUE(picture.SavePng((_dir / "crosspromo" / "icon.png").string(), error)) << error;
    }

    std::filesystem::path Resources() const { return _dir; }

    // Loads through the standard providers with the test's atlas as "promo".
    std::pair<CrossPromoArt, bool> Load(const std::string& path) {
        std::vector<std::unique_ptr<IContentLoader>> loaders;
        loaders.push_back(std::make_unique<AtlasContentLoader>(
            std::map<std::string, engine::ui::SpriteRegistry*, std::less<>>{{"promo", &atlas}}));
        loaders.push_back(std::make_unique<WebContentLoader>());
        loaders.push_back(std::make_unique<FileContentLoader>());
        // The built-in loader takes the paths that none of the other prefixes claim, plain
        // resource names among them.
        loaders.push_back(std::make_unique<BuiltInContentLoader>());
        CrossPromoContentProviders providers(std::move(loaders));
        std::pair<CrossPromoArt, bool> out{{}, false};
        int answers = 0;
        // The callback writes to locals of this helper, so the answer has to arrive before Load
        // returns. The count below checks that it came, and came just once.
        providers.Load(path, [&](const CrossPromoArt& art, bool success) {
            out = {art, success};
            ++answers;
        });
        EXPECT_EQ(answers, 1) << "every load answers once";
        return out;
    }

    engine::ui::SpriteRegistry atlas;

private:
    std::filesystem::path _dir;
};

struct PrefixCase {
    const char* name;
    const char* path;
    // Held as a pointer because std::type_info cannot be copied; the objects that typeid refers to
    // live until the program ends.
    const std::type_info* loader;
};

class LoaderPrefixTest : public CrossPromoContentTests, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(LoaderPrefixTest, ThePathsPrefixChoosesTheLoader) {
    CrossPromoContentProviders providers;
    IContentLoader* loader = providers.LoaderFor(GetParam().path);
    ASSERT_NE(loader, nullptr);
    // Dereferencing the loader makes typeid report its dynamic type; the pointer alone would only
    // give the interface pointer's type.
    EXPECT_EQ(typeid(*loader), *GetParam().loader);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderPrefixTest,
    ::testing::Values(PrefixCase{"atlas", "atlas://ui/gem", &typeid(AtlasContentLoader)},
                      PrefixCase{"https", "https://cdn.example.com/a.png", &typeid(WebContentLoader)},
                      PrefixCase{"plain http is built in", "http://cdn.example.com/a.png",
                                 &typeid(BuiltInContentLoader)},
                      PrefixCase{"file", "file:///tmp/a.png", &typeid(FileContentLoader)},
                      PrefixCase{"resource name", "crosspromo/icon", &typeid(BuiltInContentLoader)},
                      PrefixCase{"atlas prefix in the middle", "icons/atlas://x", &typeid(BuiltInContentLoader)}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(CrossPromoContentTests, AnAtlasSpriteLoadsAsTheNamedSprite) {
    auto [art, ok] = Load("atlas://promo/gem");
    EXPECT_TRUE(ok);
    EXPECT_EQ(art.Named, atlas.Find("gem"));
}

TEST_F(CrossPromoContentTests, ABuiltInResourceAndALocalFileLoadAsTextures) {
    auto [builtIn, builtInOk] = Load("crosspromo/icon");
    ASSERT_TRUE(builtInOk);
    ASSERT_TRUE(builtIn.Texture.texture);
    EXPECT_EQ(builtIn.Texture.texture->Width(), 4);
    EXPECT_EQ(builtIn.Texture.texture->Height(), 2);
    auto [file, fileOk] = Load("file://" + (Resources() / "crosspromo" / "icon.png").string());
    ASSERT_TRUE(fileOk);
    ASSERT_TRUE(file.Texture.texture);
    EXPECT_EQ(file.Texture.texture->Width(), 4);
}

TEST_F(CrossPromoContentTests, ABuiltInPictureIsReadOnceAndOneThatFailedIsLookedForAgain) {
    // One loader serves the whole test. The fixture's Load makes new loaders on every call, so it
    // could not show what a loader keeps between two loads.
    BuiltInContentLoader loader;
    const auto load = [&loader](const std::string& path) {
        std::pair<CrossPromoArt, bool> out{{}, false};
        loader.Load(path, [&out](const CrossPromoArt& art, bool success) { out = {art, success}; });
        return out;
    };
    const auto [first, firstOk] = load("crosspromo/icon");
    ASSERT_TRUE(firstOk);
    // With the file gone, a second read from disk could not succeed, so the next load has to come
    // from what was kept.
    std::filesystem::remove(Resources() / "crosspromo" / "icon.png");
    const auto [again, againOk] = load("crosspromo/icon");
    EXPECT_TRUE(againOk) << "kept, not read again";
    EXPECT_EQ(again.Texture.texture, first.Texture.texture);

    // The miss has to come before the file is written: the later success then shows that the path
    // is tried again.
    EXPECT_FALSE(load("crosspromo/later").second);
    engine::Image picture(2, 2, engine::Color32{1, 2, 3, 255});
    std::string error;
    ASSERT_TRUE(picture.SavePng((Resources() / "crosspromo" / "later.png").string(), error)) << error;
    const auto [later, laterOk] = load("crosspromo/later");
    EXPECT_TRUE(laterOk) << "a failed picture is not kept as failed";
    ASSERT_TRUE(later.Texture.texture);
    EXPECT_NE(later.Texture.texture, first.Texture.texture);
}

TEST_F(CrossPromoContentTests, AnEmptyPathHasNothingToLoad) {
    auto [art, ok] = Load("");
    // No path is a success with empty art, not an error, and leaves no line in the log.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(art.IsEmpty());
    EXPECT_FALSE(log.Contains("[CrossPromo]"));
}

struct FailureCase {
    const char* name;
    const char* path;
    // Part of the expected error line; some cases stop before the reason that follows.
    const char* logged;
};

class LoaderFailureTest : public CrossPromoContentTests, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoaderFailureTest, FailsWithItsLogLine) {
    auto [art, ok] = Load(GetParam().path);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(art.IsEmpty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().logged)) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderFailureTest,
    ::testing::Values(FailureCase{"unknown atlas", "atlas://nowhere/gem", "[CrossPromo] Failed to load Atlas nowhere"},
                      FailureCase{"unknown sprite", "atlas://promo/ruby", "[CrossPromo] Failed to load Sprite ruby"},
                      FailureCase{"atlas without sprite", "atlas://promo", "[CrossPromo] Failed to load Sprite "},
                      FailureCase{"web content", "https://cdn.example.com/a.png", "[CrossPromo] Task exception: "},
                      FailureCase{"missing file", "file:///no/such/dir/a.png",
                                  "[CrossPromo] Failed to load Sprite /no/such/dir/a.png"},
                      FailureCase{"missing resource", "crosspromo/none",
                                  "[CrossPromo] Failed to load Sprite crosspromo/none"},
                      FailureCase{"resource outside its folder", "../resources/crosspromo/icon",
                                  "[CrossPromo] Failed to load Sprite ../resources/crosspromo/icon"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(CrossPromoContentTests, AFileThatIsNoPictureFailsWithItsReason) {
    const auto bad = Resources() / "not_a_picture.png";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(bad) << "text";
    auto [art, ok] = Load("file://" + bad.string());
    EXPECT_FALSE(ok);
    // The colon after the path introduces the reason why the picture could not be read.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CrossPromo] Failed to load Sprite " + bad.string() + ": "));
}

}  // namespace
}  // namespace sdk
