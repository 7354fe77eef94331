// The game as main starts it, on the frame pump with the designers' data: the island's grass,
// the island hub and the hay entities wired through the real installers. An eraser placed by the
// test cuts a row of the island; the cut texels reach the hub and the hay spawner, and the hay
// jumps and settles; a travel hands the same hub subscription the next island's cuts.

#include "core/config/LevelGenConfig.h"
#include "core/config/RootConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/FrameScheduler.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/FramePump.h"
#include "world/gen/IHaveLevelGenConfig.h"
#include "world/grass/GrassCell.h"
#include "world/grass/GrassCircleEraser.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMaskTexture.h"
#include "world/grass/GrassRenderer.h"
#include "world/grass/IGrassBender.h"
#include "world/grass/IGrassManager.h"
#include "world/grass/IGrassMap.h"
#include "world/grass/IGrassMapSaver.h"
#include "world/hay/Hay.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayJumpSystem.h"
#include "world/hay/HaySpawner.h"
#include "world/hay/JumpHayComponent.h"
#include "world/hub/IIslandProxy.h"
#include "world/hub/IPlatformProxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

class WiringGrassHay : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        StartGame();
    }
    // A new run on a new application over the same store, as after closing the game.
    void StartGame() {
        sdk::Quorlane::ResetForTests();
        GameOptions options;
        options.prefs = &prefs;
        options.sdk.Prefs = &prefs;
        options.sdk.AppEvents = &appEvents;
        game = std::make_unique<GameMain>(pump->App(), options);
        game->Start();
    }
    void RestartGame() {
        subscriptions.Clear();
        game.reset();
        pump = std::make_unique<engine::testing::FramePump>();
        StartGame();
    }
    void TearDown() override {
        subscriptions.Dispose();
        game.reset();
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    engine::di::Container& Project() { return game->ProjectContainer(); }
    engine::di::Container* Scene(const std::string& name) { return GameScenes::SceneContainer(pump->App(), name); }
    engine::di::Container& Platform() { return *Scene(game->Config().Scenes->Platform); }
    std::string IslandName(int levelNumber) const {
        const auto& islands = game->Config().Scenes->Islands;
        return islands[static_cast<std::size_t>(levelNumber - 1) % islands.size()];
    }

    // Until the level flow reports the island of `levelNumber` ready to play.
    bool RunUntilLevelReady(int levelNumber, int maxFrames = 60 * 30) {
        return pump->PumpUntil(
            [&] {
                engine::di::Container* main = game->HasProjectContext() ? Scene(game->Config().Scenes->Main) : nullptr;
                engine::di::Container* island = Scene(IslandName(levelNumber));
                return main && island && main->Resolve<IGcLevel>()->IsLevelLoaded();
            },
            maxFrames);
    }

    // A row of standing grass in the middle of the current island: its z and its x range.
    struct Row {
        float z = 0.0f;
        float xMin = 0.0f;
        float xMax = 0.0f;
    };
    Row MiddleRow(engine::di::Container& island) {
        auto manager = std::dynamic_pointer_cast<GrassManager>(island.Resolve<IGrassManager>());
        std::map<int, std::vector<int>> rows;
        for (GrassCell* cell : manager->Cells()) rows[cell->GridPos().y].push_back(cell->GridPos().x);
        EXPECT_FALSE(rows.empty());
        auto middle = rows.begin();
        std::advance(middle, static_cast<long>(rows.size() / 2));
        auto [lo, hi] = std::minmax_element(middle->second.begin(), middle->second.end());
        // Through the middle of the cells' metre squares.
        return Row{middle->first + 0.5f, static_cast<float>(*lo), *hi + 1.0f};
    }

    // An eraser of 1 m on a tool object of the test scene, registered with the island hub.
    GrassCircleEraser& PlaceEraser(glm::vec3 at) {
        engine::Scene& scene = pump->TestScene();
        engine::GameObject& tool = scene.CreateGameObject("Tool");
        engine::GameObject& disc = tool.CreateChild("Disc");
        auto& eraser = disc.AddComponent<GrassCircleEraser>();
        eraser.SetParent(&tool.GetTransform());
        tool.GetTransform().SetPosition(at);
        eraser.Construct(Platform().Resolve<IIslandProxy>());
        toolTransform = &tool.GetTransform();
        return eraser;
    }
    // Moves the tool along x at 0.25 m per frame up to `x`.
    void SweepTo(float x) {
        glm::vec3 p = toolTransform->Position();
        while (p.x < x) {
            p.x = std::min(x, p.x + 0.25f);
            toolTransform->SetPosition(p);
            pump->Pump(1);
        }
        pump->Pump(1);
    }

    std::vector<engine::ecs::Entity> HayEntities() {
        engine::ecs::EntityQuery query(*Project().Resolve<engine::ecs::World>());
        query.WithAll<ecs::HayComponent>();
        return query.ToEntityArray();
    }

    std::unique_ptr<engine::testing::FramePump> pump = std::make_unique<engine::testing::FramePump>();
    engine::MemoryPrefs prefs;
    engine::AppEvents appEvents;
    std::unique_ptr<GameMain> game;
    engine::rx::CompositeDisposable subscriptions;
    engine::Transform* toolTransform = nullptr;
};

TEST_F(WiringGrassHay, TheIslandContextBuildsItsGrassAndTheHubFollowsIt) {
    ASSERT_TRUE(RunUntilLevelReady(1));
    engine::di::Container& island = *Scene(IslandName(1));

    // The project binds what the island world leans on, once for the run.
    EXPECT_NE(Project().Resolve<IPlatformProxy>(), nullptr);
    EXPECT_NE(Project().Resolve<engine::rx::FrameScheduler>(), nullptr);
    auto world = Project().Resolve<engine::ecs::World>();
    EXPECT_EQ(island.Resolve<engine::ecs::World>(), world);
    // The platform's hay pool is filled over its first frames, once.
    auto pool = Platform().Resolve<Hay::Pool>();
    pump->Pump(HaySpawner::HAY_POOL_SIZE);
    EXPECT_EQ(pool->NumInactive(), static_cast<std::size_t>(HaySpawner::HAY_POOL_SIZE));

    // The grass stands: every generated block is a cell, and the mask covers the grass area.
    auto map = island.Resolve<IGrassMap>();
    auto saver = island.Resolve<IGrassMapSaver>();
    EXPECT_GT(saver->TotalGrassCount(), 0);
    EXPECT_EQ(map->ErasedTotal().Value(), 0);
    EXPECT_GT(map->Texture().Width(), 0);
    engine::Scene* scene = pump->App().Scenes().GetSceneByName(IslandName(1));
    ASSERT_NE(scene, nullptr);
    engine::GameObject* grass = scene->Find(GameScenes::GrassObjectName);
    ASSERT_NE(grass, nullptr);
    auto* renderer = grass->GetComponent<GrassRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->Batches().Chunks().empty());

    // The hub holds this island's map, bender and record.
    auto hub = Platform().Resolve<IIslandProxy>();
    EXPECT_EQ(hub->GrassMap(), map.get());
    ASSERT_NE(hub->LevelGenConfig(), nullptr);
    EXPECT_EQ(hub->LevelGenConfig()->Seed, island.Resolve<IHaveLevelGenConfig>()->LevelGenConfig()->Seed);
    // No hay lies on an uncut island.
    EXPECT_TRUE(HayEntities().empty());
}

TEST_F(WiringGrassHay, AnEraserCutsARowAndTheCutGrassJumpsOutAsHayThatSettles) {
    ASSERT_TRUE(RunUntilLevelReady(1));
    engine::di::Container& island = *Scene(IslandName(1));
    auto hub = Platform().Resolve<IIslandProxy>();
    int announced = 0;
    subscriptions.Add(hub->ErasedOne().Subscribe([&](const ErasedTexel&) { ++announced; }));

    const Row row = MiddleRow(island);
    PlaceEraser({row.xMin - 1.0f, 0.0f, row.z});
    pump->Pump(1);
    EXPECT_EQ(announced, 0);  // a new eraser cuts nothing where it stands off the grass
    SweepTo(row.xMax + 1.0f);

    ASSERT_GT(announced, 0);
    EXPECT_EQ(hub->ErasedTotal().Value(), announced);
    EXPECT_EQ(island.Resolve<IGrassMap>()->ErasedTotal().Value(), announced);

    // One hay per GrassCellsIn1hay square metres of cut texels, counted in the profile.
    const float d = static_cast<float>(game->Config().Grass->LODs.front().Density);
    const float perHay = game->Config().Hay->GrassCellsIn1hay;
    const int expected = static_cast<int>(announced / (d * d) / perHay + 1e-3f);
    auto hays = HayEntities();
    EXPECT_EQ(static_cast<int>(hays.size()), expected);
    ASSERT_GT(hays.size(), 0u);
    auto profile = Project().Resolve<IGameProfileManager>()->GetGameProfile();
    int counted = 0;
    for (const auto& [type, count] : profile->SpawnedHays) counted += count;
    EXPECT_EQ(counted, expected);

    auto world = Project().Resolve<engine::ecs::World>();
    // They jump: right after the cut some rise above the resting height.
    const bool someInTheAir = std::any_of(hays.begin(), hays.end(), [&](engine::ecs::Entity e) {
        return world->GetComponent<engine::ecs::Translation>(e).Value.y >= HayJumpSystem::MIN_PHYSICS_TOP_POSITION;
    });
    EXPECT_TRUE(someInTheAir);

    // And settle: no jump left, no body, lying on the ground near the row.
    pump->PumpSeconds(game->Config().Hay->MaxJumpDuration + 2.0);
    for (engine::ecs::Entity e : HayEntities()) {
        EXPECT_FALSE(world->HasComponent<ecs::JumpHayComponent>(e));
        EXPECT_FALSE(world->HasComponent<engine::ecs::PhysicsVelocity>(e));
        const glm::vec3 p = world->GetComponent<engine::ecs::Translation>(e).Value;
        EXPECT_LT(p.y, HayJumpSystem::MIN_PHYSICS_TOP_POSITION);
        EXPECT_GE(p.y, 0.0f);
    }
    EXPECT_EQ(HayEntities().size(), hays.size());
}

TEST_F(WiringGrassHay, OneHubSubscriptionKeepsReceivingCutsAfterATravel) {
    ASSERT_TRUE(RunUntilLevelReady(1));
    auto hub = Platform().Resolve<IIslandProxy>();
    std::vector<ErasedTexel> cuts;
    subscriptions.Add(hub->ErasedOne().Subscribe([&](const ErasedTexel& e) { cuts.push_back(e); }));

    Row row = MiddleRow(*Scene(IslandName(1)));
    GrassCircleEraser& eraser = PlaceEraser({row.xMin - 1.0f, 0.0f, row.z});
    pump->Pump(1);
    SweepTo(row.xMax + 1.0f);
    const std::size_t onFirst = cuts.size();
    ASSERT_GT(onFirst, 0u);
    ASSERT_FALSE(HayEntities().empty());

    Scene(game->Config().Scenes->Main)->Resolve<IGcLevel>()->GoToNextIsland();
    ASSERT_TRUE(RunUntilLevelReady(2));
    engine::di::Container& second = *Scene(IslandName(2));
    EXPECT_EQ(cuts.size(), onFirst);  // the travel itself cuts nothing
    EXPECT_EQ(hub->GrassMap(), second.Resolve<IGrassMap>().get());
    EXPECT_FALSE(pump->App().Scenes().IsLoaded(IslandName(1)));
    EXPECT_EQ(hub->ErasedTotal().Value(), 0);
    EXPECT_TRUE(eraser.IsRegistered());
    // The first island's hay is gone with it.
    EXPECT_TRUE(HayEntities().empty());

    // A teleport (as a position reset does) starts the next sweep where the tool lands.
    row = MiddleRow(second);
    toolTransform->SetPosition({row.xMin - 1.0f, 0.0f, row.z});
    eraser.ResetCenters();
    pump->Pump(1);
    EXPECT_EQ(cuts.size(), onFirst);
    SweepTo(row.xMax + 1.0f);
    ASSERT_GT(cuts.size(), onFirst);
    EXPECT_EQ(hub->ErasedTotal().Value(), static_cast<int>(cuts.size() - onFirst));
    // Every cut of the second island lies on its row, none on the way there.
    for (std::size_t i = onFirst; i < cuts.size(); ++i) {
        EXPECT_NEAR(cuts[i].pos.y, row.z, 0.5f);
        EXPECT_GE(cuts[i].pos.x, row.xMin - 0.5f);
        EXPECT_LE(cuts[i].pos.x, row.xMax + 0.5f);
    }
    EXPECT_FALSE(HayEntities().empty());
}

TEST_F(WiringGrassHay, ARestartBringsBackTheCutMaskAndTheHayLyingOnIt) {
    ASSERT_TRUE(RunUntilLevelReady(1));
    const Row row = MiddleRow(*Scene(IslandName(1)));
    PlaceEraser({row.xMin - 1.0f, 0.0f, row.z});
    pump->Pump(1);
    SweepTo(row.xMax + 1.0f);
    pump->PumpSeconds(game->Config().Hay->MaxJumpDuration + 1.0);
    const int erased = Platform().Resolve<IIslandProxy>()->ErasedTotal().Value();
    const std::size_t hays = HayEntities().size();
    ASSERT_GT(erased, 0);
    ASSERT_GT(hays, 0u);
    // A focus loss saves the profile and the cut chunks at once.
    appEvents.SetFocused(false);
    pump->Pump(1);
    appEvents.SetFocused(true);

    RestartGame();
    ASSERT_TRUE(RunUntilLevelReady(1));
    engine::di::Container& island = *Scene(IslandName(1));
    EXPECT_EQ(island.Resolve<IGrassMap>()->ErasedTotal().Value(), erased);
    EXPECT_EQ(Platform().Resolve<IIslandProxy>()->ErasedTotal().Value(), erased);
    // The counted hay is put back lying still on the cut ground, not jumping again.
    pump->Pump(1);
    auto world = Project().Resolve<engine::ecs::World>();
    auto restored = HayEntities();
    EXPECT_EQ(restored.size(), hays);
    for (engine::ecs::Entity e : restored) EXPECT_FALSE(world->HasComponent<ecs::JumpHayComponent>(e));
    pump->PumpSeconds(game->Config().Hay->MaxJumpDuration + 1.0);
    for (engine::ecs::Entity e : HayEntities()) {
        const glm::vec3 p = world->GetComponent<engine::ecs::Translation>(e).Value;
        EXPECT_LT(p.y, HayJumpSystem::MIN_PHYSICS_TOP_POSITION);
        EXPECT_NEAR(p.z, row.z, 1.0f);
    }
}

}  // namespace
}  // namespace game
