/*
 * Drives the hay spawner with erased grass texels and checks the hay entities, the counts per type
 * in the profile and the delayed save. Each erased texel adds its ground area to an accumulator,
 * which pays for a hay once it reaches GrassCellsIn1hay; the hay is then counted and the profile
 * waits to be saved. Texels on the restore stream stand for hay that is counted already, so these
 * pieces neither jump nor raise the count. The tests move time with the frame pump.
 */
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/physics/Physics.h"
#include "engine/rx/RxFrameDriver.h"
#include "engine/rx/Subject.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeHayCollector.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "world/hay/CollectBanComponent.h"
#include "world/hay/EntitiesDestroyer.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayEcsSpawner.h"
#include "world/hay/HayEntityTemplate.h"
#include "world/hay/JumpHayComponent.h"
#include "world/hay/LayingHayTag.h"
#include "world/hay/StaticSpawnedHayComponent.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace game {
namespace {

using namespace engine::ecs;

class HaySpawner : public ::testing::Test {
protected:
    // With density 10 a texel covers 1 / (10 * 10) = 0.01 square units, so a hay costing 1 takes
    // 100 texels; the tests below count on that unless they change the density.
    void SetUp() override {
        engine::Physics::SetGravity({0.0f, -20.0f, 0.0f});
        hay->GrassCellsIn1hay = 1.0f;
        hay->CollectBanTime = 0.5f;
        hay->JumpTime = 1.0f;
        hay->JumpHeroBackwardDistance = 2.0f;
        hay->MaxJumpDuration = 0.3f;
        grass->LODs.push_back(GrassLOD{10, 0.1f});
        types->Types[EGrass::Green].Material = "GreenHay";
        timings->ProfileSaveDelay = 1.0f;
        manager->profile = profile;
        HayEntityTemplate::Create(*world);
    }
    // Gravity is global to the process, so it goes back to -9.81 for the tests that run next.
    void TearDown() override { engine::Physics::SetGravity({0.0f, -9.81f, 0.0f}); }

    // The scheduler belongs to rx; the empty deleter lets a shared pointer refer to it without
    // ever deleting it.
    std::unique_ptr<HayEcsSpawner> Make() {
        auto s = std::make_unique<HayEcsSpawner>(HayEcsSpawner::Collaborators{
            world, std::shared_ptr<engine::rx::FrameScheduler>(&rx.Scheduler(), [](auto*) {}), erased, restore, hay,
            grass, types, timings, hero, std::make_shared<EntitiesDestroyer>(world), profile, manager});
        s->Initialize();
        return s;
    }
    void Erase(int texels, EGrass type = EGrass::Green, glm::vec2 pos = {1, 2}) {
        for (int i = 0; i < texels; ++i) erased.OnNext(ErasedTexel{pos, type});
    }
    std::vector<Entity> Hays() {
        EntityQuery q(*world);
        q.WithAll<ecs::HayComponent, ecs::LayingHayTag>();
        return q.ToEntityArray();
    }

    // Declared first because rx and hero are built from it, and destroyed last for the same
    // reason.
    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    std::shared_ptr<World> world = std::make_shared<World>();
    engine::rx::Subject<ErasedTexel> erased, restore;
    std::shared_ptr<HayConfig> hay = std::make_shared<HayConfig>();
    std::shared_ptr<GrassConfig> grass = std::make_shared<GrassConfig>();
    std::shared_ptr<GrassTypesConfig> types = std::make_shared<GrassTypesConfig>();
    std::shared_ptr<TimingsConfig> timings = std::make_shared<TimingsConfig>();
    std::shared_ptr<testing::FakeHayCollector> hero = std::make_shared<testing::FakeHayCollector>(pump.TestScene());
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeProfileManager> manager = std::make_shared<testing::FakeProfileManager>();
};

TEST_F(HaySpawner, EveryHundredthTexelMakesAJumpingBannedHayAtItsPosition) {
    auto spawner = Make();
    Erase(99);
    EXPECT_TRUE(Hays().empty());
    Erase(1, EGrass::Green, {7, 8});
    auto hays = Hays();
    ASSERT_EQ(hays.size(), 1u);
    Entity e = hays[0];
    // The texel's 2D position maps to x and z, and the hay starts at height 0.5.
    EXPECT_EQ(world->GetComponent<Translation>(e).Value, glm::vec3(7, 0.5f, 8));
    EXPECT_EQ(world->GetComponent<ecs::HayComponent>(e).Type, EGrass::Green);
    EXPECT_FLOAT_EQ(world->GetComponent<ecs::CollectBanComponent>(e).Value, 0.5f);
    EXPECT_EQ(world->GetComponent<RenderMesh>(e).Material, "GreenHay");
    const auto& jump = world->GetComponent<ecs::JumpHayComponent>(e);
    EXPECT_TRUE(jump.IsSpawned);
    // Up at g * T / 2, back against the hero's forward (+z) at B / T.
    EXPECT_NEAR(jump.Speed.y, 10.0f, 1e-4);
    EXPECT_NEAR(jump.Speed.z, -2.0f, 1e-4);
    EXPECT_EQ(profile->SpawnedHays[EGrass::Green], 1);
}

TEST_F(HaySpawner, ATexelLargerThanOneHayStillMakesOnlyOne) {
    grass->LODs[0].Density = 2;  // 0.25 square units per texel
    // Each texel brings 0.25 and could pay for two hay at 0.1, but one is made and 0.15 stays
    // over; four texels leave 0.6.
    hay->GrassCellsIn1hay = 0.1f;
    auto spawner = Make();
    Erase(4);
    EXPECT_EQ(Hays().size(), 4u);
    EXPECT_NEAR(spawner->Resource(), 4 * 0.15f, 1e-4);
}

TEST_F(HaySpawner, TypeWithoutGrassEntryMakesNoHayAndIsNotCounted) {
    auto spawner = Make();
    Erase(100, EGrass::Red);
    EXPECT_TRUE(Hays().empty());
    // Asked with count, since indexing the map would itself insert an entry.
    EXPECT_EQ(profile->SpawnedHays.count(EGrass::Red), 0u);
    EXPECT_NEAR(spawner->Resource(), 0.0f, 1e-4);  // the accumulator still pays for it
    EXPECT_FALSE(spawner->IsSavePending());
}

TEST_F(HaySpawner, FiftyHayRequestOneThrottledSaveAfterTheLast) {
    grass->LODs[0].Density = 1;  // one hay per texel
    auto spawner = Make();
    for (int i = 0; i < 50; ++i) {
        Erase(1);
        // Each gap of 0.1 s is shorter than the 1 s delay and restarts it, so no save happens
        // although 5 s go by.
        pump.Pump(1, 0.1);
    }
    EXPECT_TRUE(manager->saves.empty());
    pump.PumpSeconds(0.8, 0.05);
    EXPECT_TRUE(manager->saves.empty());
    pump.PumpSeconds(0.3, 0.05);
    EXPECT_EQ(manager->saves, std::vector<bool>{false});
    EXPECT_EQ(profile->SpawnedHays[EGrass::Green], 50);
}

TEST_F(HaySpawner, PendingSaveOfADisposedSpawnerDoesNothing) {
    auto spawner = Make();
    Erase(100);
    // The save of the hay just made is still waiting at this point, so disposal has to stop it as
    // well as the subscriptions.
    spawner->Dispose();
    pump.PumpSeconds(2.0);
    EXPECT_TRUE(manager->saves.empty());
    Erase(100);  // no longer subscribed
    EXPECT_EQ(Hays().size(), 1u);
}

TEST_F(HaySpawner, RestartRestoresCountedHayLyingStillOnCutGround) {
    auto first = Make();
    Erase(300);
    EXPECT_EQ(profile->SpawnedHays[EGrass::Green], 3);
    first->Dispose();

    // Next island load: the old hay goes, the grass map announces the counted pieces again.
    auto second = Make();
    EXPECT_TRUE(Hays().empty());
    // One restore texel makes one whole hay; no area is gathered here, unlike with erased texels.
    for (int i = 0; i < profile->SpawnedHays[EGrass::Green]; ++i)
        restore.OnNext(ErasedTexel{glm::vec2(i, 0), EGrass::Green});
    auto hays = Hays();
    ASSERT_EQ(hays.size(), 3u);
    for (Entity e : hays) {
        EXPECT_TRUE(world->HasComponent<ecs::StaticSpawnedHayComponent>(e));
        EXPECT_FALSE(world->HasComponent<ecs::JumpHayComponent>(e));
        EXPECT_FLOAT_EQ(world->GetComponent<ecs::CollectBanComponent>(e).Value, 0.5f);
    }
    EXPECT_EQ(profile->SpawnedHays[EGrass::Green], 3);  // not counted twice
}

TEST_F(HaySpawner, WarmUpInstanceLivesOneFrameFarBelow) {
    auto spawner = Make();
    EXPECT_EQ(world->EntityCount(), 3u);  // template, its holder, the warm-up copy
    pump.Pump(1);
    EXPECT_EQ(world->EntityCount(), 2u);
}

}  // namespace
}  // namespace game
