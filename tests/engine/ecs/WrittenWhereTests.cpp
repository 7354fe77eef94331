// A query marks a chunk written for its WrittenWhere types only where its visit said it wrote, so
// the change filters of later systems wake only for chunks that really changed: a resting body
// leaves its chunk's positions unchanged, a moving one does not.

#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/PhysicsStepSystem.h"
#include "engine/ecs/SystemBase.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::ecs {
namespace {

struct Counter {
    int Value = 0;
};

// Bumps the counter of the entities at even slots only, saying so.
class EvenWriter final : public SystemBase {
public:
    // Picks how OnUpdate runs the same lambda: with ForEach, or in jobs through ScheduleParallel.
    // The tests set it before the first Update.
    bool Parallel = false;

protected:
    void OnCreate() override { _q = &GetEntityQuery().WithWrittenWhere<Counter>(); }
    void OnUpdate() override {
        // The lambda captures the storage by reference, so the copy handed to the jobs still
        // increments the world's own counters. Its bool result is what tells the query whether the
        // visit wrote.
        auto& counters = GetWorld().Storage<Counter>();
        auto write = [&counters](Entity e) {
            // The remainder places an entity within a pair of chunks. Index ChunkSize + 3 stays at
            // or above ChunkSize and is skipped, while 2 * ChunkSize + 3 leaves 3 and is written.
            if (e.Index % (2 * ChunkSize) >= ChunkSize) return false;  // odd chunks are left alone
            ++counters[e.Index].Value;
            return true;
        };
        if (Parallel)
            _q->ScheduleParallel([write](Entity e, int) mutable { return write(e); });
        else
            _q->ForEach(write);
    }

private:
    EntityQuery* _q = nullptr;
};

// Records which chunks a change filter on T lets through, so that a test can see what a later
// system would be woken for.
template <typename T>
class ChangedChunks final : public SystemBase {
public:
    std::vector<std::uint32_t> Seen;

protected:
    void OnCreate() override { _q = &GetEntityQuery().template WithAll<T>().template WithChangeFilter<T>(); }
    void OnUpdate() override {
        // The visit has nothing to do for an entity, but the walk has to happen before
        // VisitedChunks is read. Seen is replaced on each run, so it tells of the latest update
        // alone.
        _q->ForEach([](Entity) {});
        Seen = _q->VisitedChunks();
    }

private:
    EntityQuery* _q = nullptr;
};

class WrittenWhere : public ::testing::TestWithParam<bool> {};

TEST_P(WrittenWhere, OnlyChunksWithAWriteWakeTheChangeFilter) {
    World world;
    auto& writer = world.CreateSystem<EvenWriter>();
    writer.Parallel = GetParam();
    if (GetParam()) world.Jobs().SetWorkerThreads(2);
    auto& seen = world.CreateSystem<ChangedChunks<Counter>>();
    for (std::uint32_t i = 0; i < 4 * ChunkSize; ++i) world.AddComponent<Counter>(world.CreateEntity());
    world.Update(0.016f);  // first runs see everything
    world.Update(0.016f);
    // The second run can tell new writes from old ones. Every visit in chunks 1 and 3 returned
    // false, so those two must be missing.
    EXPECT_EQ(seen.Seen, (std::vector<std::uint32_t>{0, 2}));
}

INSTANTIATE_TEST_SUITE_P(MainThreadAndJobs, WrittenWhere, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Jobs" : "MainThread"; });

TEST(WrittenWhereBodies, ARestingBodyLeavesItsChunksPositionsUnwritten) {
    World world;
    world.CreateSystem<PhysicsStepSystem>();
    auto& seen = world.CreateSystem<ChangedChunks<Translation>>();
    auto body = [&](glm::vec3 p, glm::vec3 v) {
        Entity e = world.CreateEntity();
        world.AddComponent<Translation>(e, {p});
        world.AddComponent<PhysicsVelocity>(e, {v, glm::vec3(0.0f)});
        world.AddComponent<PhysicsMass>(e);
        world.AddComponent<PhysicsCollider>(e, {0.15f, 0.0f, 0.9f});
        world.AddComponent<PhysicsGraphicsSmoothing>(e);
        return e;
    };
    for (std::uint32_t i = 0; i < ChunkSize; ++i) body({0.0f, 0.15f, 0.0f}, glm::vec3(0.0f));  // lying on the ground
    // The loop above filled chunk 0 with ChunkSize bodies, so this one more entity opens the next
    // chunk.
    Entity falling = body({0.0f, 0.15f, 0.0f}, glm::vec3(0.0f));                               // chunk 1
    for (int f = 0; f < 3; ++f) world.Update(1.0f / 60.0f);
    EXPECT_TRUE(seen.Seen.empty());
    world.GetComponentRW<Translation>(falling).Value.y = 5.0f;  // lifted: it falls from now on
    world.Update(1.0f / 60.0f);
    // Seen now holds this second update, so chunk 1 has to be there through the physics step's own
    // writes and not just because the test lifted the body by hand.
    world.Update(1.0f / 60.0f);
    EXPECT_EQ(seen.Seen, (std::vector<std::uint32_t>{1}));
}

TEST(WrittenWhereBodies, ATurningBodyMarksItsChunksRotationAndAStillOneDoesNot) {
    World world;
    world.CreateSystem<PhysicsStepSystem>();
    auto body = [&](glm::vec3 angular) {
        Entity e = world.CreateEntity();
        world.AddComponent<Translation>(e, {glm::vec3(0.0f, 0.15f, 0.0f)});
        world.AddComponent<Rotation>(e);
        world.AddComponent<PhysicsVelocity>(e, {glm::vec3(0.0f), angular});
        world.AddComponent<PhysicsMass>(e);
        world.AddComponent<PhysicsCollider>(e, {0.15f, 0.0f, 0.0f});
        world.AddComponent<PhysicsGraphicsSmoothing>(e);
        return e;
    };
    for (std::uint32_t i = 0; i < ChunkSize; ++i) body(glm::vec3(0.0f));  // chunk 0: still
    Entity spinning = body({0.0f, 3.0f, 0.0f});                           // chunk 1
    const auto& rotations = world.Storage<Rotation>();
    world.Update(1.0f / 60.0f);
    // Taken after one update, so that adding the components and the first step belong to the
    // baseline. The checks below then measure the second step alone.
    const std::uint32_t still = rotations.ChunkVersion(0), turned = rotations.ChunkVersion(1);
    const glm::quat before = world.GetComponent<Rotation>(spinning).Value;
    world.Update(1.0f / 60.0f);
    EXPECT_EQ(rotations.ChunkVersion(0), still);
    EXPECT_GT(rotations.ChunkVersion(1), turned);
    // The quaternion must differ too, so a version that rose without any turn would not pass.
    EXPECT_NE(world.GetComponent<Rotation>(spinning).Value, before);
}

}  // namespace
}  // namespace engine::ecs
