#include "tests/support/fakes/FakeEraser.h"
#include "tests/support/fakes/FakeScenesManager.h"
#include "tests/world/GrassTestIsland.h"

#include "core/startup/IScenesManager.h"
#include "engine/rx/ReactiveProperty.h"
#include "world/hub/IslandProxy.h"
#include "world/hub/PlatformProxy.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

std::shared_ptr<IGrassMap> Handle(GrassMap& map) {
    return std::shared_ptr<IGrassMap>(std::shared_ptr<void>(), &map);
}

struct IslandProxyTest : ::testing::Test {
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<IslandProxy> proxy = std::make_shared<IslandProxy>(level);
    std::shared_ptr<FakeMapSaver> store = std::make_shared<FakeMapSaver>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    void SetUp() override { proxy->Initialize(); }

    std::unique_ptr<GrassTestIsland> LoadIsland() {
        auto island = std::make_unique<GrassTestIsland>(RectInt(0, 0, 6, 6), 4, store, profile);
        island->Start();
        proxy->SetIslandObjects(Handle(island->map), nullptr, island->levelGen);
        level->loadingComplete.Execute();
        return island;
    }
};

TEST_F(IslandProxyTest, OneSubscriptionKeepsReceivingOnLaterIslands) {
    int received = 0;
    auto sub = proxy->ErasedOne().Subscribe([&](const ErasedTexel&) { ++received; });
    FakeEraser eraser;
    proxy->AddCircleEraser(eraser);

    auto first = LoadIsland();
    EXPECT_EQ(eraser.resets, 1);
    eraser.Sweep({1.0f, 1.0f}, {4.0f, 1.0f}, 0.5f);
    const int cutFirst = first->map.EraseFrame();
    ASSERT_GT(cutFirst, 0);
    EXPECT_EQ(received, cutFirst);
    EXPECT_EQ(proxy->ErasedTotal().Value(), cutFirst);
    first->saver->SaveDirtyChunks();
    first.reset();
    EXPECT_EQ(proxy->GrassMap(), nullptr);  // the island is gone: its handle reads null
    EXPECT_EQ(proxy->ErasedTotal().Value(), cutFirst);

    auto second = LoadIsland();
    EXPECT_EQ(proxy->ErasedTotal().Value(), cutFirst);  // jumps to the reloaded island's value
    EXPECT_EQ(proxy->LevelGenConfig(), second->levelGen->config.get());
    eraser.Sweep({1.0f, 3.0f}, {4.0f, 3.0f}, 0.5f);
    const int cutSecond = second->map.EraseFrame();
    ASSERT_GT(cutSecond, 0);
    EXPECT_EQ(received, cutFirst + cutSecond);
    EXPECT_EQ(proxy->ErasedTotal().Value(), cutFirst + cutSecond);
}

TEST_F(IslandProxyTest, EraserRegisteredBeforeLoadingCompletesReachesTheNewMapOnce) {
    auto island = std::make_unique<GrassTestIsland>(RectInt(0, 0, 6, 6), 4, store, profile);
    island->Start();
    proxy->SetIslandObjects(Handle(island->map), nullptr, island->levelGen);
    FakeEraser eraser;
    eraser.Sweep({1.0f, 1.0f}, {4.0f, 1.0f}, 0.5f);
    proxy->AddCircleEraser(eraser);  // forwarded now, and again from the list at completion
    level->loadingComplete.Execute();
    EXPECT_EQ(island->map.MemberCount(), 1u);
    EXPECT_EQ(eraser.resets, 1);

    std::map<std::pair<float, float>, int> seen;
    auto sub = proxy->ErasedOne().Subscribe([&](const ErasedTexel& e) { ++seen[{e.pos.x, e.pos.y}]; });
    eraser.Sweep({1.0f, 1.0f}, {4.0f, 1.0f}, 0.5f);
    island->map.EraseFrame();
    ASSERT_FALSE(seen.empty());
    for (const auto& [pos, n] : seen) EXPECT_EQ(n, 1);

    proxy->RemoveCircleEraser(eraser);
    EXPECT_EQ(island->map.MemberCount(), 0u);
    EXPECT_TRUE(proxy->Erasers().empty());
}

TEST(PlatformProxyTest, RelaysUploadsOncePerPlatformLoadAndSuspendsInterstitials) {
    auto scenes = std::make_shared<FakeScenesManager>();
    PlatformProxy proxy(scenes);
    proxy.Initialize();
    engine::rx::ReactiveCommand<engine::rx::Unit> startUpload, uploadEnd;
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    proxy.SetPlatformSources({startUpload, uploadEnd, screen});
    scenes->platformLoaded.Execute();
    scenes->platformLoaded.Execute();  // a reload of the same sources

    int ends = 0, starts = 0;
    auto a = proxy.OnHeroEndUpload().Subscribe([&] { ++ends; });
    auto b = proxy.OnHeroStartUpload().Subscribe([&] { ++starts; });
    startUpload.Execute();
    uploadEnd.Execute();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    const struct {
        EScreen screen;
        bool suspended;
    } cases[] = {{EScreen::OfferShop, true},
                 {EScreen::None, false},
                 {EScreen::PopupOffer, true},
                 {EScreen::RateUs, true},
                 {EScreen::Upgrade, false}};
    for (const auto& c : cases) {
        screen.SetValue(c.screen);
        EXPECT_EQ(proxy.IsInterstitialSuspended().Value(), c.suspended) << engine::EnumName(c.screen);
    }
}

}  // namespace
}  // namespace game::testing
