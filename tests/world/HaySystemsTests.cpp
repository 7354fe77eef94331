/*
 * Runs the hay systems together in one ECS world, frame by frame, and checks when hay freezes, how
 * it is found and what the hero picks up. Hay jumps or drops under physics until it comes to rest
 * and loses its physics components. CoordinateSystem files lying hay into 5-unit cells,
 * CollectBanSystem lifts bans that ran out, and LayingHaySystem walks the cells near the hero and
 * swaps eligible entities for pooled Hay objects. Entries of destroyed hay can stay in the cells,
 * so lookups must tell them from live ones. The later tests guard the index's order, growth,
 * clearing and clean-up.
 */
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/ProjectContext.h"
#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/PhysicsStepSystem.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/physics/Physics.h"
#include "engine/rx/Subject.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeHayCollector.h"
#include "world/hay/CollectBanComponent.h"
#include "world/hay/CollectBanSystem.h"
#include "world/hay/CoordinateSystem.h"
#include "world/hay/GridPositionComponent.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayEntityTemplate.h"
#include "world/hay/HayJumpSystem.h"
#include "world/hay/HayPropBlocks.h"
#include "world/hay/HayStaticSystem.h"
#include "world/hay/JumpHayComponent.h"
#include "world/hay/LayingHaySystem.h"
#include "world/hay/LayingHayTag.h"
#include "world/hay/StaticSpawnedHayComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace game {
namespace {

using engine::ecs::Entity;
using engine::ecs::World;
using namespace engine::ecs;

struct PoolInstaller : engine::di::Installer {
    // The pool asks this factory for a fresh object when it needs one; the object must carry a
    // Hay, since the pool hands out Hay.
    void InstallBindings(engine::di::Container& c) override {
        c.BindMemoryPool<Hay::Pool>(engine::di::PoolSettings{"",
                                                             [](engine::Scene& s) -> engine::GameObject& {
                                                                 auto& o = s.CreateGameObject("Hay");
                                                                 o.AddComponent<Hay>();
                                                                 return o;
                                                             },
                                                             0, engine::di::EPoolGrowth::OneAtATime, "Hays"});
    }
};

class HaySystems : public ::testing::Test {
protected:
    // Within one frame hay is filed and bans are lifted before the pick-up, and the systems are
    // created in that order.
    void SetUp() override {
        engine::Physics::SetGravity({0.0f, -20.0f, 0.0f});
        world.CreateSystem<PhysicsStepSystem>();
        coordinates = &world.CreateSystem<CoordinateSystem>();
        ban = &world.CreateSystem<CollectBanSystem>();
        world.CreateSystem<HayJumpSystem>();
        world.CreateSystem<HayStaticSystem>();
        laying = &world.CreateSystem<LayingHaySystem>();
        coordinates->Construct(travel);
        ban->Construct(hero);
        context.AddInstaller<PoolInstaller>();
        context.Build();
        pool = context.GetContainer().Resolve<Hay::Pool>();
        auto types = std::make_shared<GrassTypesConfig>();
        types->Types[EGrass::Green].HayColor = {0, 1, 0, 1};
        blocks = std::make_shared<HayPropBlocks>(types);
        blocks->Initialize();
        // The trunk size is read through a lambda, so a test can still change trunkSize after this
        // set-up.
        laying->Construct(hero, pool, blocks, [this] { return trunkSize; });
        prefab = HayEntityTemplate::Create(world);
    }
    void TearDown() override { engine::Physics::SetGravity({0.0f, -9.81f, 0.0f}); }

    // A hay lying still where the test puts it, without physics.
    Entity Lying(glm::vec3 p, bool banned = false) {
        // Built by hand and not from the prefab, so there are no physics components and the hay
        // stays where it is put.
        Entity e = world.CreateEntity();
        world.AddComponent<Translation>(e, {p});
        world.AddComponent<Rotation>(e);
        world.AddComponent<ecs::HayComponent>(e, {EGrass::Green});
        world.AddComponent<ecs::LayingHayTag>(e);
        world.AddComponent<ecs::GridPositionComponent>(e);
        if (banned) world.AddComponent<ecs::CollectBanComponent>(e, {1.0f});
        return e;
    }
    void Frame(float dt = 1.0f / 60.0f) { world.Update(dt); }

    // pump comes first: scene and context are built from it, hero from scene, and members are
    // destroyed in reverse order.
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    engine::di::ProjectContext context{&pump.App(), &scene};
    World world;
    std::shared_ptr<testing::FakeHayCollector> hero = std::make_shared<testing::FakeHayCollector>(scene);
    engine::rx::Subject<engine::rx::Unit> travel;
    CoordinateSystem* coordinates = nullptr;
    CollectBanSystem* ban = nullptr;
    LayingHaySystem* laying = nullptr;
    std::shared_ptr<Hay::Pool> pool;
    std::shared_ptr<HayPropBlocks> blocks;
    Entity prefab;
    int trunkSize = 100;
};

// Freeze rule: slow (<= 0.05), past its least physics time, and under 0.4.
struct FreezeCase {
    const char* name;
    float speed;
    float height;
    float duration;
    int framesUntilFrozen;  // -1: never in the frames run
    friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
};

class HayFreeze : public HaySystems, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(HayFreeze, FreezesOnlyWhenSlowLowAndPastItsDuration) {
    const FreezeCase c = GetParam();
    Entity e = world.Instantiate(prefab);
    world.SetComponent<Translation>(e, {glm::vec3(0.0f, c.height, 0.0f)});
    world.AddComponent<ecs::JumpHayComponent>(e, {false, glm::vec3(0.0f), glm::vec3(0.0f), c.duration});
    // The test body floats: no gravity, no drag, no ground below it.
    world.SetComponent<PhysicsGravityFactor>(e, {0.0f});
    world.SetComponent<PhysicsDamping>(e, {0.0f, 0.0f});
    // With nothing acting on it the body keeps this speed and, moving along x only, its height, so
    // one rule at a time decides each case.
    world.SetComponent<PhysicsVelocity>(e, {glm::vec3(c.speed, 0.0f, 0.0f), glm::vec3(0.0f)});
    world.SetComponent<PhysicsCollider>(e, {0.0f, 0.0f, 0.0f});
    world.SetGroundHeight(-10.0f);
    int frozenAt = -1;
    // Frames are 0.1 s: a duration of 0.25 is passed on the third frame (0.3), and one of 0 on the
    // first. Thirty frames, 3 s, stand for never.
    for (int f = 1; f <= 30 && frozenAt < 0; ++f) {
        Frame(0.1f);
        if (!world.HasComponent<ecs::JumpHayComponent>(e)) frozenAt = f;
    }
    EXPECT_EQ(frozenAt, c.framesUntilFrozen) << c.name;
    if (frozenAt > 0) {
        // Freezing must take off the whole physics set, or the step system could go on moving the
        // hay; hay type and position stay, because the pick-up needs them.
        for (bool has : {world.HasComponent<PhysicsVelocity>(e), world.HasComponent<PhysicsMass>(e),
                         world.HasComponent<PhysicsDamping>(e), world.HasComponent<PhysicsCollider>(e),
                         world.HasComponent<PhysicsGravityFactor>(e), world.HasComponent<PhysicsGraphicsSmoothing>(e),
                         world.HasComponent<PhysicsGraphicalInterpolationBuffer>(e)})
            EXPECT_FALSE(has);
        EXPECT_TRUE(world.HasComponent<ecs::HayComponent>(e));
        EXPECT_TRUE(world.HasComponent<Translation>(e));
    }
}

// gtest allows only letters, digits and underscores in these names, so the index is used; the
// readable text reaches the output through PrintTo.
INSTANTIATE_TEST_SUITE_P(Table, HayFreeze,
                         ::testing::Values(FreezeCase{"slow and low waits out its duration", 0.04f, 0.3f, 0.25f, 3},
                                           FreezeCase{"already past its duration", 0.0f, 0.3f, 0.0f, 1},
                                           FreezeCase{"resting at 0.45 never freezes", 0.0f, 0.45f, 0.0f, -1},
                                           FreezeCase{"too fast never freezes", 0.06f, 0.3f, 0.0f, -1}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(HaySystems, JumpingHayLandsAndFreezesWithItsCentreUnderTheTopPosition) {
    Entity e = world.Instantiate(prefab);
    world.SetComponent<Translation>(e, {glm::vec3(0.0f, 0.5f, 0.0f)});
    // Without drag, 5 up against gravity 20 rises 25 / 40 = 0.625, from 0.5 to about 1.125; the
    // check for 0.9 leaves room for drag and step size.
    world.AddComponent<ecs::JumpHayComponent>(e, {true, glm::vec3(0.0f, 5.0f, -2.0f), glm::vec3(0.0f), 0.5f});
    float highest = 0.0f;
    for (int f = 0; f < 300 && world.HasComponent<ecs::JumpHayComponent>(e); ++f) {
        Frame();
        highest = std::max(highest, world.GetComponent<Translation>(e).Value.y);
    }
    EXPECT_FALSE(world.HasComponent<ecs::JumpHayComponent>(e));
    EXPECT_GT(highest, 0.9f);
    EXPECT_LT(world.GetComponent<Translation>(e).Value.y, HayJumpSystem::MIN_PHYSICS_TOP_POSITION);
    EXPECT_LT(world.GetComponent<Translation>(e).Value.z, -0.5f);
}

TEST_F(HaySystems, RestoredHayDropsAndFreezes) {
    Entity e = world.Instantiate(prefab);
    world.SetComponent<Translation>(e, {glm::vec3(2.0f, 0.5f, 2.0f)});
    world.AddComponent<ecs::StaticSpawnedHayComponent>(e, {0.2f});
    for (int f = 0; f < 120; ++f) Frame();
    EXPECT_FALSE(world.HasComponent<ecs::StaticSpawnedHayComponent>(e));
    EXPECT_FALSE(world.HasComponent<PhysicsVelocity>(e));
    EXPECT_NEAR(world.GetComponent<Translation>(e).Value.y, 0.15f, 1e-4);
}

TEST_F(HaySystems, CellKeysTruncateTowardZero) {
    // -4 / 5 and 4 / 5 both truncate to 0, so the cell at zero is 10 units wide, from -5 to 5,
    // where the others have 5.
    EXPECT_EQ(CoordinateSystem::GetHasFormCoordinate(glm::vec3(-4, 0, 1)),
              CoordinateSystem::GetHasFormCoordinate(glm::vec3(4, 0, 1)));
    // 12 / 5 = 2 and 7 / 5 = 1; z counts 500 per cell.
    EXPECT_EQ(CoordinateSystem::GetHasFormCoordinate(glm::vec3(12, 0, 7)), 2 + 500);
    // 5.0 needs one ring of cells around the middle, 3 * 3 = 9; 5.1 needs two, 5 * 5 = 25.
    EXPECT_EQ(CoordinateSystem::GetHashesInRadius(glm::vec3(0), 5.0f).size(), 9u);
    EXPECT_EQ(CoordinateSystem::GetHashesInRadius(glm::vec3(0), 5.1f).size(), 25u);
}

TEST_F(HaySystems, TrunkCapPicksTheFirstEligibleInCellOrder) {
    trunkSize = 10;
    // Room is 10 - 8 = 2 for three hay. c is created first, so picking it would show creation
    // order at work instead of cell order.
    hero->total = 8;
    hero->radius = 20.0f;
    // Cells along x (outer loop) come first: x = -6 before x = 1 before x = 6.
    Entity c = Lying({6, 0, 0});
    Entity a = Lying({-6, 0, 0});
    Entity b = Lying({1, 0, 0});
    Frame();
    ASSERT_EQ(hero->loaded.size(), 2u);
    EXPECT_FALSE(world.Exists(a));
    EXPECT_FALSE(world.Exists(b));
    EXPECT_TRUE(world.Exists(c));
    EXPECT_TRUE(hero->loaded[0]->IsCollected());
    EXPECT_TRUE(hero->loaded[0]->IsKinematic());
    EXPECT_EQ(hero->loaded[0]->Type, EGrass::Green);
    EXPECT_EQ(hero->loaded[0]->GetTransform().Position(), glm::vec3(-6, 0, 0));
}

TEST_F(HaySystems, RadiusIsStrictAndIgnoresHeight) {
    hero->radius = 3.0f;
    Entity edge = Lying({3, 0, 0});
    // In space this is about 4.2 away, but over the ground 2.9; the edge hay is exactly 3 away and
    // stays.
    Entity up = Lying({0, 3, 2.9f});
    Frame();
    EXPECT_TRUE(world.Exists(edge));
    EXPECT_FALSE(world.Exists(up));
    EXPECT_EQ(hero->loaded.size(), 1u);
}

TEST_F(HaySystems, BanIsLiftedOneUpdateAfterItRunsOutOrAtOnceWhenForced) {
    Entity e = Lying({0, 0, 0}, true);
    world.SetComponent<ecs::CollectBanComponent>(e, {0.1f});
    Frame(0.1f);  // 0.1 -> 0
    // The ban system looks for a value that has run out before it counts down, so reaching 0 costs
    // one more frame.
    EXPECT_TRUE(world.HasComponent<ecs::CollectBanComponent>(e));
    EXPECT_TRUE(hero->loaded.empty());
    Frame(0.1f);  // found at 0: lifted, then picked in the same frame
    EXPECT_FALSE(world.Exists(e));

    Entity f = Lying({1, 0, 0}, true);
    world.SetComponent<ecs::CollectBanComponent>(f, {100.0f});
    hero->force = true;
    Frame();
    EXPECT_FALSE(world.Exists(f));
}

TEST_F(HaySystems, StaleHashEntriesNeverReachAReusedEntity) {
    hero->radius = 3.0f;
    hero->Transform().SetPosition({40, 0, 40});  // away from the hay
    Entity old = Lying({0, 0, 0});
    Frame();
    world.DestroyEntity(old);            // its entry stays in the map
    Entity reused = Lying({30, 0, 30});  // same slot, new version, filed far away
    // The test depends on the slot being reused; otherwise a stale entry could not be mistaken for
    // the new hay.
    ASSERT_EQ(reused.Index, old.Index);
    Frame();
    // The cell at zero still names this slot, so a lookup by slot alone would return reused, which
    // lies 30 units away on each axis. Only the version tells the two apart.
    EXPECT_TRUE(coordinates->GetEntitiesAroundPosition({0, 0, 0}, 3.0f).empty());
    hero->Transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_TRUE(hero->loaded.empty());
    EXPECT_TRUE(world.Exists(reused));
}

TEST_F(HaySystems, TravelClearsTheMap) {
    Lying({0, 0, 0});
    hero->Transform().SetPosition({40, 0, 40});
    Frame();
    EXPECT_EQ(coordinates->FiledCount(), 1u);
    travel.OnNext(engine::rx::Unit{});
    EXPECT_EQ(coordinates->FiledCount(), 0u);
}

// Per hay: the frame it froze on (-1: never) and where it came to rest.
struct JumpRun {
    std::vector<int> frozenOn;
    std::vector<glm::vec3> rest;
};

// 600 jumps of different strengths on a world of its own, with the given job workers.
JumpRun RunJumps(int workers, engine::rx::Subject<engine::rx::Unit>& travel,
                 const std::shared_ptr<testing::FakeHayCollector>& hero) {
    // There is no LayingHaySystem in this world, so no hay is picked up and each entity can still
    // be read after the last frame.
    World w;
    w.CreateSystem<PhysicsStepSystem>();
    w.CreateSystem<CoordinateSystem>().Construct(travel);
    w.CreateSystem<CollectBanSystem>().Construct(hero);
    w.CreateSystem<HayJumpSystem>();
    w.CreateSystem<HayStaticSystem>();
    w.Jobs().SetWorkerThreads(workers);
    Entity prefab = HayEntityTemplate::Create(w);
    std::vector<Entity> es;
    for (int i = 0; i < 600; ++i) {
        Entity e = w.Instantiate(prefab);
        w.SetComponent<Translation>(e, {glm::vec3(i % 30, 0.5f, i / 30)});
        // i % 5 and i % 7 combine to 35 different speeds, and different climbs give different
        // freezing frames.
        const glm::vec3 speed(0.3f * static_cast<float>(i % 5), 2.0f + static_cast<float>(i % 7), 1.0f);
        w.AddComponent<ecs::JumpHayComponent>(e, {true, speed, glm::vec3(0.0f), 0.3f});
        es.push_back(e);
    }
    JumpRun run;
    run.frozenOn.assign(es.size(), -1);
    // 240 frames are 4 s. The strongest jump goes up at 8, which gravity 20 turns round after 0.4
    // s, so there is time for the fall and for slowing down.
    for (int f = 0; f < 240; ++f) {
        w.Update(1.0f / 60.0f);
        for (std::size_t i = 0; i < es.size(); ++i)
            if (run.frozenOn[i] < 0 && !w.HasComponent<ecs::JumpHayComponent>(es[i])) run.frozenOn[i] = f;
    }
    for (Entity e : es) run.rest.push_back(w.GetComponent<Translation>(e).Value);
    return run;
}

TEST_F(HaySystems, WorkerThreadsGiveTheSameFreezes) {
    hero->Transform().SetPosition({500, 0, 500});
    const JumpRun inline_ = RunJumps(0, travel, hero);
    const JumpRun workers = RunJumps(4, travel, hero);
    // The strengths differ, so the hay freeze on different frames: a real schedule to match.
    EXPECT_GT(std::set<int>(inline_.frozenOn.begin(), inline_.frozenOn.end()).size(), 3u);
    // Exact equality, positions included below: the result may not depend on how the hay are split
    // over threads, not even in the last bit.
    EXPECT_EQ(workers.frozenOn, inline_.frozenOn);
    ASSERT_EQ(workers.rest.size(), inline_.rest.size());
    for (std::size_t i = 0; i < inline_.rest.size(); ++i) {
        EXPECT_EQ(workers.rest[i], inline_.rest[i]) << "hay " << i;
        EXPECT_GE(inline_.frozenOn[i], 0) << "hay " << i << " never froze";
        EXPECT_LT(inline_.rest[i].y, 0.4f) << "hay " << i;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The index as the pick-up sees it: every live hay within reach of the point, sorted by slot.
std::vector<std::uint32_t> Around(const CoordinateSystem& c, glm::vec3 p, float radius) {
    std::vector<std::uint32_t> out;
    for (Entity e : c.GetEntitiesAroundPosition(p, radius)) out.push_back(e.Index);
    // The index returns hay in cell order; sorting lets tests compare sets without caring about
    // it.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(HaySystems, HayMovedOutOfACrowdedCellIsFoundInItsNewCellOnly) {
    hero->Transform().SetPosition({100, 0, 100});  // nothing is picked up
    std::vector<Entity> crowd;
    for (int i = 0; i < 6; ++i) crowd.push_back(Lying({1.0f + 0.1f * i, 0, 1}));
    Frame();
    // Out of the middle, then off the end of the cell's list, then back in.
    world.GetComponentRW<Translation>(crowd[1]).Value = {21, 0, 1};
    Frame();
    world.GetComponentRW<Translation>(crowd[5]).Value = {21, 0, 2};
    Frame();
    world.GetComponentRW<Translation>(crowd[1]).Value = {2, 0, 2};
    Frame();
    // crowd[1] at (2, 0, 2) is about 1.41 from the point and still returned for radius 1: a lookup
    // goes by whole cells, and the exact distance is for the caller to test.
    EXPECT_EQ(
        Around(*coordinates, {1, 0, 1}, 1.0f),
        (std::vector<std::uint32_t>{crowd[0].Index, crowd[1].Index, crowd[2].Index, crowd[3].Index, crowd[4].Index}));
    EXPECT_EQ(Around(*coordinates, {21, 0, 1}, 1.0f), (std::vector<std::uint32_t>{crowd[5].Index}));
    // Each is filed once: the cells' lists hold six entries in all.
    EXPECT_EQ(coordinates->FiledCount(), 6u);
}

TEST_F(HaySystems, AHayMovedInsideItsCellIsNotFiledAgain) {
    hero->Transform().SetPosition({100, 0, 100});
    Entity e = Lying({1, 0, 1});
    Frame();
    // A write to the component raises its chunk's version, so an unchanged version shows that the
    // hay was not filed again.
    const auto& grid = world.Storage<ecs::GridPositionComponent>();
    const std::uint32_t filedAt = grid.ChunkVersion(0);
    world.GetComponentRW<Translation>(e).Value = {4, 0, 4};  // same 5-unit cell
    Frame();
    EXPECT_EQ(grid.ChunkVersion(0), filedAt);
    world.GetComponentRW<Translation>(e).Value = {6, 0, 4};  // the next cell
    Frame();
    EXPECT_GT(grid.ChunkVersion(0), filedAt);
    EXPECT_EQ(Around(*coordinates, {6, 0, 4}, 1.0f), (std::vector<std::uint32_t>{e.Index}));
}

TEST_F(HaySystems, InACellTheHighestSlotComesFirstHoweverTheMovesWent) {
    hero->Transform().SetPosition({100, 0, 100});
    Entity a = Lying({1, 0, 1});
    // b takes the middle slot but starts in another cell, so order of arrival would be a, c, b;
    // the result below follows the slots alone.
    Entity b = Lying({11, 0, 1});
    Entity c = Lying({2, 0, 1});
    Frame();
    world.GetComponentRW<Translation>(b).Value = {3, 0, 1};  // joins the cell last
    Frame();
    std::vector<Entity> found = coordinates->GetEntitiesAroundPosition({1, 0, 1}, 1.0f);
    EXPECT_EQ(found, (std::vector<Entity>{c, b, a}));
}

TEST_F(HaySystems, AfterATravelEveryHayIsFiledAgainWhenItNextMoves) {
    hero->Transform().SetPosition({100, 0, 100});
    Entity e = Lying({1, 0, 1});
    Frame();
    travel.OnNext(engine::rx::Unit{});
    // The cell is unchanged, so comparing old and new cell would skip this hay; after a clear it
    // has to be filed all the same.
    world.GetComponentRW<Translation>(e).Value = {2, 0, 2};  // same cell as before the clear
    Frame();
    EXPECT_EQ(Around(*coordinates, {1, 0, 1}, 1.0f), (std::vector<std::uint32_t>{e.Index}));
}

// The pick-up as it reads the index: cells in order, in a cell the highest slot first, the
// eligible ones in reach until the trunk is full.
std::vector<glm::vec3> ExpectedPicks(const World& w, const CoordinateSystem& c, glm::vec3 hero, float radius,
                                     int room) {
    std::vector<glm::vec3> out;
    for (Entity e : c.GetEntitiesAroundPosition(hero, radius)) {
        if (static_cast<int>(out.size()) >= room) break;
        if (w.HasComponent<ecs::CollectBanComponent>(e) || !w.HasComponent<ecs::LayingHayTag>(e)) continue;
        const glm::vec3 p = w.GetComponent<Translation>(e).Value;
        // Mirrors the pick-up's rule: distance over the ground, with exactly radius already too
        // far. Lookups return whole cells, so the check is needed here.
        if (std::sqrt((hero.x - p.x) * (hero.x - p.x) + (hero.z - p.z) * (hero.z - p.z)) >= radius) continue;
        // Positions and not entities: a picked entity is destroyed, but the Hay object that
        // replaces it stands at the same place.
        out.push_back(p);
    }
    return out;
}

TEST_F(HaySystems, ThePickUpTakesHayInTheIndexsOrderAcrossCellsWithBansAndTheCap) {
    hero->Transform().SetPosition({100, 0, 100});
    unsigned seed = 7;
    auto next = [&] {
        // Unsigned arithmetic wraps by definition, so the fixed seed gives the same sequence in
        // each run; bits 8 to 23 are scaled to 0..1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    // A crowd over a dozen cells on both sides of zero, some banned, some moved after filing.
    std::vector<Entity> crowd;
    // Values in braces are evaluated left to right, so x draws before z whatever the compiler. Hay
    // 0, 7, 14 and so on are banned.
    for (int i = 0; i < 400; ++i)
        crowd.push_back(Lying({-12.0f + 24.0f * next(), 0, -12.0f + 24.0f * next()}, i % 7 == 0));
    Frame();
    for (int i = 0; i < 400; i += 5) world.GetComponentRW<Translation>(crowd[i]).Value += glm::vec3(3.0f, 0, -2.0f);
    for (int i = 1; i < 400; i += 11) world.DestroyEntity(crowd[i]);  // stale entries in the cells
    Frame();
    const glm::vec3 at(1.5f, 0, -2.0f);
    hero->radius = 7.5f;
    trunkSize = 40;
    hero->total = 5;
    // Worked out before the hero arrives, because the pick-up destroys the entities it takes. Room
    // is 40 - 5 = 35.
    const std::vector<glm::vec3> expected = ExpectedPicks(world, *coordinates, at, hero->radius, 35);
    ASSERT_EQ(expected.size(), 35u);  // the cap stops it, not a lack of hay
    hero->Transform().SetPosition(at);
    world.Update(0.0f);  // bans do not run down
    ASSERT_EQ(hero->loaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(hero->loaded[i]->GetTransform().Position(), expected[i]) << "pick " << i;
}

TEST_F(HaySystems, ThePickUpDropsTheStaleEntriesOfTheCellsItWalks) {
    hero->Transform().SetPosition({100, 0, 100});
    Entity near = Lying({1, 0, 1});
    Entity far = Lying({60, 0, 60});
    Lying({1.5f, 0, 1.5f}, true);  // banned: stays
    Frame();
    world.DestroyEntity(near);
    world.DestroyEntity(far);
    // Destroying an entity doesn't touch the index: two of these three entries are stale.
    EXPECT_EQ(coordinates->FiledCount(), 3u);
    hero->Transform().SetPosition({0, 0, 0});
    Frame();
    // The walked cell lost its stale entry; the far one keeps its own until it is walked.
    EXPECT_EQ(coordinates->FiledCount(), 2u);
    EXPECT_TRUE(hero->loaded.empty());
}

TEST_F(HaySystems, ThePickUpLeavesCellsOutOfReachUnwalked) {
    hero->Transform().SetPosition({100, 0, 100});
    // Cells along x: 1 holds [5, 10), 2 holds [10, 15); the hero stands in cell 2, 2 from cell 1.
    Entity behind = Lying({7, 0, 0.5f});
    Entity beside = Lying({11, 0, 0.5f});
    Lying({60, 0, 60});  // some hay lies: the pick-up runs
    Frame();
    world.DestroyEntity(behind);
    world.DestroyEntity(beside);
    // Cell 1 ends at x = 10, 2 away from the hero at 12, so radius 1 falls short of it and 2.5
    // below reaches it.
    hero->radius = 1.0f;
    hero->Transform().SetPosition({12, 0, 0.5f});
    Frame();
    // Only the hero's own cell was walked (and lost its stale entry): cell 1 is 2 away.
    EXPECT_EQ(coordinates->FiledCount(), 2u);
    hero->radius = 2.5f;
    Frame();
    EXPECT_EQ(coordinates->FiledCount(), 1u);
}

TEST_F(HaySystems, AfterATravelHayFarFromTheOldGridIsFiledAndFound) {
    hero->Transform().SetPosition({500, 0, 500});
    Lying({1, 0, 1});
    Frame();
    ASSERT_EQ(coordinates->FiledCount(), 1u);
    travel.OnNext(engine::rx::Unit{});
    EXPECT_EQ(coordinates->FiledCount(), 0u);
    // x = -300 and z = 420 lie in cells -60 and 84, far from the cell at zero that was filed
    // before the travel.
    Entity far = Lying({-300, 0, 420});
    Frame();
    // The new hay's chunk was written, so its neighbour in the chunk is filed again too.
    EXPECT_EQ(coordinates->FiledCount(), 2u);
    EXPECT_EQ(Around(*coordinates, {-300, 0, 420}, 1.0f), (std::vector<std::uint32_t>{far.Index}));
    EXPECT_EQ(Around(*coordinates, {1, 0, 1}, 1.0f).size(), 1u);
}

TEST_F(HaySystems, AReusedResultListHoldsOnlyTheLatestLookUp) {
    hero->Transform().SetPosition({500, 0, 500});
    Entity a = Lying({1, 0, 1});
    Entity b = Lying({30, 0, 30});
    Frame();
    std::vector<Entity> out;
    coordinates->GetEntitiesAroundPosition({1, 0, 1}, 1.0f, out);
    // The list is filled anew and not appended to: a from the first call must be gone.
    coordinates->GetEntitiesAroundPosition({30, 0, 30}, 1.0f, out);
    EXPECT_EQ(out, (std::vector<Entity>{b}));
    coordinates->GetEntitiesAroundPosition({1, 0, 1}, 1.0f, out);
    EXPECT_EQ(out, (std::vector<Entity>{a}));
}

TEST_F(HaySystems, TheGridGrowsToHayFarApartAndKeepsFindingEveryOne) {
    hero->Transform().SetPosition({-500, 0, -500});
    // The first, second and last share the cell around zero, since -3 / 5 truncates to 0; the
    // third and fourth stretch the grid to x cells -140..48 and z cells -36..180.
    const std::vector<glm::vec3> spots{{1, 0, 1}, {-3, 0, 2}, {240, 0, -180}, {-700, 0, 900}, {2, 0, 1}};
    std::vector<Entity> es;
    for (glm::vec3 p : spots) {
        es.push_back(Lying(p));
        Frame();  // one at a time: each may grow the grid
    }
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto found = Around(*coordinates, spots[i], 1.0f);
        // Searched and not compared, because a lookup near zero returns the neighbours in the cell
        // as well.
        EXPECT_NE(std::find(found.begin(), found.end(), es[i].Index), found.end()) << "hay " << i;
    }
    // Positions off any island are filed at the grid's edge, NaN included, and keep it small.
    Lying({1e9f, 0, -1e9f});
    // Turning NaN into an integer is undefined in C++, so the cell has to be settled before any
    // conversion.
    Lying({std::nanf(""), 0, 0});
    Frame();
    // Seven entries for seven hay: none was lost or filed twice while the grid grew.
    EXPECT_EQ(coordinates->FiledCount(), spots.size() + 2);
}

}  // namespace
}  // namespace game
