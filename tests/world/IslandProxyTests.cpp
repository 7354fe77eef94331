/*
 * Checks how the proxies join a platform scene that stays to islands that come and go. Erasers
 * register on one IslandProxy, islands are built and handed to it, and the tests then count what
 * the map, the bender and the subscribers receive. The map, bender and level generator go in
 * through SetIslandObjects first, and the level's loadingComplete signal follows, at which the
 * proxy passes on the erasers it has listed. Several tests destroy an eraser or an island while it
 * is still registered and look at the lists left behind. The last test feeds PlatformProxy from
 * hand-fired signals.
 */
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeEraser.h"
#include "tests/support/fakes/FakeScenesManager.h"
#include "tests/world/GrassTestIsland.h"

#include "core/startup/IScenesManager.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveProperty.h"
#include "world/grass/GrassBender.h"
#include "world/grass/GrassCircleEraser.h"
#include "world/hub/IslandProxy.h"
#include "world/hub/PlatformProxy.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// The aliasing constructor is given an empty owner, so the result points at the map but owns
// nothing: no deleter runs, and the island stays responsible for the map's lifetime. Nothing in
// this pointer notices the map's death, so the null that proxy->GrassMap() gives later cannot come
// from its reference count.
std::shared_ptr<IGrassMap> Handle(GrassMap& map) {
    return std::shared_ptr<IGrassMap>(std::shared_ptr<void>(), &map);
}

// Store and profile belong to the fixture, not to the island, so a second island in the same test
// reloads what the first one saved. The proxy outlives the islands in the same way.
struct IslandProxyTest : ::testing::Test {
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<IslandProxy> proxy = std::make_shared<IslandProxy>(level);
    std::shared_ptr<FakeMapSaver> store = std::make_shared<FakeMapSaver>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    // Runs before each test body, so the proxy is initialized before the first loadingComplete
    // fires.
    void SetUp() override { proxy->Initialize(); }

    // The island's grass, with its bender when the test gives one (it dies with the island).
    std::unique_ptr<GrassTestIsland> LoadIsland(GrassBender* bender = nullptr) {
        auto island = std::make_unique<GrassTestIsland>(RectInt(0, 0, 6, 6), 4, store, profile);
        island->Start();
        std::shared_ptr<IGrassBender> benderRef;
        if (bender) {
            // The bender gets the island's features and grass settings before the proxy sees it,
            // because completion may hand it erasers at once.
            bender->Construct(island->features, island->grassConfig);
            // Non-owning, like Handle: the test keeps the bender and decides when it dies.
            benderRef = std::shared_ptr<IGrassBender>(std::shared_ptr<void>(), bender);
        }
        // Objects first, signal second: completion is the moment the listed erasers go to the new
        // map and bender, so both must already be in place.
        proxy->SetIslandObjects(Handle(island->map), benderRef, island->levelGen);
        level->loadingComplete.Execute();
        return island;
    }
};

TEST_F(IslandProxyTest, OneSubscriptionKeepsReceivingOnLaterIslands) {
    int received = 0;
    // Subscribed before an island exists, and not renewed later; the counts below therefore prove
    // that the proxy relays from whichever map is current.
    auto sub = proxy->ErasedOne().Subscribe([&](const ErasedTexel&) { ++received; });
    FakeEraser eraser;
    proxy->AddCircleEraser(eraser);

    auto first = LoadIsland();
    EXPECT_EQ(eraser.resets, 1);
    // A sweep only records the stroke. The cutting happens in EraseFrame, which returns the number
    // of texels it erased.
    eraser.Sweep({1.0f, 1.0f}, {4.0f, 1.0f}, 0.5f);
    const int cutFirst = first->map.EraseFrame();
    ASSERT_GT(cutFirst, 0);
    EXPECT_EQ(received, cutFirst);
    EXPECT_EQ(proxy->ErasedTotal().Value(), cutFirst);
    // Saving before the island goes is what lets the second one start with the same cut; without
    // it the total after the reload would not match cutFirst.
    first->saver->SaveDirtyChunks();
    first.reset();
    EXPECT_EQ(proxy->GrassMap(), nullptr);  // the island is gone: its handle reads null
    EXPECT_EQ(proxy->ErasedTotal().Value(), cutFirst);

    auto second = LoadIsland();
    EXPECT_EQ(proxy->ErasedTotal().Value(), cutFirst);  // jumps to the reloaded island's value
    EXPECT_EQ(proxy->LevelGenConfig(), second->levelGen->config.get());
    // This stroke runs two units away from the first, so it meets grass that the reloaded island
    // still has, and cutSecond counts new texels only.
    eraser.Sweep({1.0f, 3.0f}, {4.0f, 3.0f}, 0.5f);
    const int cutSecond = second->map.EraseFrame();
    ASSERT_GT(cutSecond, 0);
    EXPECT_EQ(received, cutFirst + cutSecond);
    EXPECT_EQ(proxy->ErasedTotal().Value(), cutFirst + cutSecond);
}

TEST_F(IslandProxyTest, EraserRegisteredBeforeLoadingCompletesReachesTheNewMapOnce) {
    // Built by hand instead of through LoadIsland, because the eraser has to be registered between
    // the handover of the map and the completion signal.
    auto island = std::make_unique<GrassTestIsland>(RectInt(0, 0, 6, 6), 4, store, profile);
    island->Start();
    proxy->SetIslandObjects(Handle(island->map), nullptr, island->levelGen);
    FakeEraser eraser;
    eraser.Sweep({1.0f, 1.0f}, {4.0f, 1.0f}, 0.5f);
    proxy->AddCircleEraser(eraser);  // forwarded now, and again from the list at completion
    level->loadingComplete.Execute();
    // The map must treat a repeated registration of the same eraser as one member, and the eraser
    // is reset once in total.
    EXPECT_EQ(island->map.MemberCount(), 1u);
    EXPECT_EQ(eraser.resets, 1);

    // Counts reports by texel position. A proxy that subscribed to the same map twice would show 2
    // for a texel, and the check for an empty map keeps the loop from passing with nothing to
    // test.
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

// The hero's erasers live in the platform scene, the map and bender in the island scene: either
// side may go first, and neither may leave the other a dangling pointer (run under asan too).
TEST_F(IslandProxyTest, AnEraserDestroyedBeforeTheIslandIsDroppedUntouched) {
    auto bender = std::make_unique<GrassBender>();
    auto island = LoadIsland(bender.get());
    auto eraser = std::make_unique<FakeEraser>();
    eraser->Sweep({1.0f, 1.0f}, {4.0f, 1.0f}, 0.5f);
    proxy->AddCircleEraser(*eraser);
    proxy->AddBendCircleEraser(*eraser);
    ASSERT_EQ(island->map.MemberCount(), 1u);
    ASSERT_EQ(bender->Erasers().size(), 1u);

    // At this point the eraser is still listed in four places: the proxy's two lists, the map and
    // the bender. Its destruction alone has to clear them.
    eraser.reset();  // gone without unregistering
    EXPECT_EQ(island->map.MemberCount(), 0u);
    EXPECT_EQ(island->map.EraseFrame(), 0);
    bender->Bend();
    EXPECT_EQ(bender->Values().BendRadius, 0.0f);  // nothing was read from the dead eraser
    EXPECT_TRUE(bender->Erasers().empty());

    // The next island neither resets nor receives it; a new eraser is a stranger to it.
    level->loadingComplete.Execute();
    // Firing completion again on the same island stands for the next load, where the proxy walks
    // its lists; a stale entry would be touched here.
    EXPECT_TRUE(proxy->Erasers().empty());
    EXPECT_TRUE(proxy->BendErasers().empty());
    EXPECT_EQ(island->map.MemberCount(), 0u);
    FakeEraser next;
    // Removing an eraser that was not registered must do nothing and must not spoil the
    // registration that follows.
    proxy->RemoveCircleEraser(next);
    proxy->AddCircleEraser(next);
    EXPECT_EQ(island->map.MemberCount(), 1u);
    EXPECT_EQ(proxy->Erasers().size(), 1u);
}

// Uses the real GrassCircleEraser component on a child object instead of the fake, so registration
// follows the object's active state and lifetime.
TEST_F(IslandProxyTest, TheIslandUnloadedBeforeTheEraserLeavesItForTheNextIsland) {
    engine::testing::FramePump pump;
    engine::GameObject& tool = pump.TestScene("Platform").CreateGameObject("Saw");
    engine::GameObject& disc = tool.CreateChild("Disc");
    disc.GetTransform().SetPosition({1.0f, 0.0f, 1.0f});
    GrassCircleEraser& eraser = disc.AddComponent<GrassCircleEraser>();
    eraser.SetParent(&tool.GetTransform());
    eraser.SetBend(true);
    // The component receives the proxy before the first pumped frame, and no island exists yet, so
    // it waits in the proxy's lists until LoadIsland completes.
    eraser.Construct(proxy);
    pump.Pump(1);

    auto bender = std::make_unique<GrassBender>();
    auto first = LoadIsland(bender.get());
    ASSERT_EQ(first->map.MemberCount(), 1u);
    ASSERT_EQ(bender->Erasers().size(), 1u);
    first.reset();  // the island unloads while the hero stays
    bender.reset();
    EXPECT_EQ(proxy->GrassMap(), nullptr);

    // Moving, unregistering and registering again reach no dead island object.
    disc.GetTransform().SetPosition({4.0f, 0.0f, 1.0f});
    pump.Pump(1);
    // Switching the object off and on changes the lists at once, with no frame in between. It
    // returns to both lists because SetBend(true) was called.
    disc.SetActive(false);
    EXPECT_TRUE(proxy->Erasers().empty());
    disc.SetActive(true);
    EXPECT_EQ(proxy->Erasers().size(), 1u);
    EXPECT_EQ(proxy->BendErasers().size(), 1u);

    auto nextBender = std::make_unique<GrassBender>();
    auto second = LoadIsland(nextBender.get());
    EXPECT_EQ(second->map.MemberCount(), 1u);
    EXPECT_EQ(nextBender->Erasers().size(), 1u);
    // The disc stood at x 4, z 1 when this island loaded, so the stroke to be cut leads from there
    // to x 1, z 3.
    disc.GetTransform().SetPosition({1.0f, 0.0f, 3.0f});
    pump.Pump(1);
    EXPECT_GT(second->map.EraseFrame(), 0);  // the sweep starts where the island found it

    // And when the hero goes first after all, the island lets go of it.
    disc.Destroy();
    pump.Pump(1);
    EXPECT_EQ(second->map.MemberCount(), 0u);
    EXPECT_TRUE(nextBender->Erasers().empty());
    EXPECT_TRUE(proxy->Erasers().empty());
}

// Gives the test two things to control, the platform-loaded signal and the progress value. The
// other streams are default-constructed and the scene commands do nothing.
class FakeScenesManager final : public IScenesManager {
public:
    engine::rx::Observable<engine::rx::Unit> OnSplashComplete() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnPlatformLoaded() const override { return platformLoaded; }
    engine::rx::Observable<engine::rx::Unit> OnIslandLoaded() const override { return {}; }
    const engine::rx::ReadOnlyReactiveProperty<float>& SceneLoadProgress() const override { return progress; }
    void LoadIsland() override {}
    void UnloadIsland() override {}
    void ReloadAllScenes(std::function<void()>) override {}

    engine::rx::ReactiveCommand<engine::rx::Unit> platformLoaded;
    engine::rx::ReactiveProperty<float> progress{0.0f};
};

TEST(PlatformProxyTest, RelaysUploadsOncePerPlatformLoadAndSuspendsInterstitials) {
    auto scenes = std::make_shared<FakeScenesManager>();
    PlatformProxy proxy(scenes);
    proxy.Initialize();
    engine::rx::ReactiveCommand<engine::rx::Unit> startUpload, uploadEnd;
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    // The sources are set before platformLoaded fires, since the load is what connects them to the
    // proxy's own streams.
    proxy.SetPlatformSources({startUpload, uploadEnd, screen});
    scenes->platformLoaded.Execute();
    scenes->platformLoaded.Execute();  // a reload of the same sources

    int ends = 0, starts = 0;
    // The proxy has seen two loads by now. If the second had added a relay instead of replacing
    // the first, one upload signal would arrive twice and the counts would be 2.
    auto a = proxy.OnHeroEndUpload().Subscribe([&] { ++ends; });
    auto b = proxy.OnHeroStartUpload().Subscribe([&] { ++starts; });
    startUpload.Execute();
    uploadEnd.Execute();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    // The rows run in order on one live property, so None after OfferShop also proves that the
    // suspension ends. Upgrade shows that an open screen does not suspend by itself.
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
