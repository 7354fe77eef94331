/*
 * Builds an island scene with grass cells, binds what the grass code needs in a container, runs
 * the grass installer and checks the mask it ends up with. The steps have an order: scene objects
 * and bindings come first, then the installer, then build-time resolving, injection into the
 * scene's components and initialization.
 */
#include "tests/support/FramePump.h"
#include "tests/world/GrassTestIsland.h"

#include "core/config/GrassTypesConfig.h"
#include "core/features/Features.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "game/installers/GrassInstaller.h"
#include "world/grass/GrassBendTextures.h"
#include "world/grass/GrassBender.h"
#include "world/grass/GrassCell.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMap.h"
#include "world/grass/IGrassMapSaver.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

TEST(GrassInstallerTest, IslandContextBuildsTheMaskFromItsCells) {
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene("Island");
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 2; ++z) {
            engine::GameObject& go = scene.CreateGameObject("cell");
            // Three by two cells whose lowest corner is (10, -4), off the origin, so that the mask
            // has to take its place from the cells.
            go.GetTransform().SetPosition({x + 10.0f, 0.0f, z - 4.0f});
            auto& cell = go.AddComponent<GrassCell>();
            cell.Type = EGrass::Green;
            cell.LODs = {GrassCellLod{"Grass_Green"}};
        }
    engine::GameObject& grass = scene.CreateGameObject("Grass");
    grass.AddComponent<GrassManager>();
    grass.AddComponent<GrassMap>();
    grass.AddComponent<GrassBender>();
    grass.AddComponent<GrassBendTextures>();

    auto profile = std::make_shared<GameProfile>();
    auto store = std::make_shared<FakeMapSaver>();
    ManualScheduler clock;
    engine::di::Container c("Island");
    c.SetHierarchy(&scene, nullptr);
    // Density 4 means 4 texels per metre: 3 x 2 cells give the 12 x 8 texels checked below.
    auto grassConfig = MakeGrassConfig(4);
    grassConfig->NoiseTextureSize = 8;
    c.BindInstance(grassConfig);
    c.BindInstance(std::make_shared<GrassTypesConfig>());
    auto saverConfig = std::make_shared<MapSaverConfig>();
    saverConfig->SavingPeriod = 5;
    c.BindInstance(saverConfig);
    c.BindInstance(profile);
    c.Bind<IGameProfileManager>().FromInstance(std::make_shared<FakeProfileManager>(profile));
    c.Bind<IMapSaver>().FromInstance(store);
    c.Bind<IGcLevel>().FromInstance(std::make_shared<FakeGcLevel>());
    c.Bind<IHaveLevelGenConfig>().FromInstance(std::make_shared<LevelGenHolder>(std::vector<EGrass>{EGrass::Green}));
    c.BindInstance(clock.scheduler);
    auto features = std::make_shared<Features>();
    features->Initialize();
    c.BindInstance(features);
    GrassInstaller().InstallBindings(c);
    c.ResolveBuildTime();
    c.InjectHierarchy();
    c.Initialize();

    auto map = c.Resolve<IGrassMap>();
    EXPECT_EQ(map->Texture().Width(), 12);
    EXPECT_EQ(map->Texture().Height(), 8);
    EXPECT_EQ(map->TextureToWorld(0, 0), glm::vec2(10.0f, -4.0f));
    // Six cells of 4 x 4 texels each.
    EXPECT_EQ(c.Resolve<IGrassMapSaver>()->TotalGrassCount(), 6 * 16);
    EXPECT_EQ(map->ErasedTotal().Value(), 0);
    // 12 x 8 texels fit into one chunk, written on the first visit since the store was empty.
    EXPECT_EQ(store->store.count("GrassChunk__0_0"), 1u);
    // Disposed while the scene and the locals it was bound to still exist.
    c.Dispose();
}

}  // namespace
}  // namespace game::testing
