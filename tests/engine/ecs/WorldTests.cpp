/*
 * Checks the entity world: handles, queries, command buffers, jobs and system order. Writes are
 * tracked per chunk, so a change-filtered query can skip chunks that nobody has written since a
 * given version. Creating entities or adding components is refused while a job runs; jobs record
 * such changes in a command buffer, which is played back by sort key once they are done.
 */
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/JobRunner.h"
#include "engine/ecs/ParallelCommandBuffer.h"
#include "engine/ecs/SystemBase.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace engine::ecs {
namespace {

struct A {
    int Value = 0;
};
struct B {
    float Value = 0;
};

// A destroyed entity's index is handed out again, and the version is what tells the two owners
// apart. Destroying through the old handle must not hit the new owner.
TEST(EcsWorld, ReusedSlotGetsNewVersionSoOldHandleIsStale) {
    World world;
    Entity first = world.CreateEntity();
    world.AddComponent<A>(first, {7});
    world.DestroyEntity(first);
    Entity second = world.CreateEntity();
    EXPECT_EQ(second.Index, first.Index);
    EXPECT_NE(second.Version, first.Version);
    EXPECT_FALSE(world.Exists(first));
    EXPECT_TRUE(world.Exists(second));
    EXPECT_FALSE(world.HasComponent<A>(second));  // nothing carries over
    world.DestroyEntity(first);                   // stale: ignored
    EXPECT_TRUE(world.Exists(second));
}

// The query is built before the copy exists and asked again afterwards, so it must pick up new
// entities without being rebuilt.
TEST(EcsWorld, QueriesSkipPrefabsAndInstantiateCopiesAllButTheTag) {
    World world;
    Entity prefab = world.CreateEntity();
    world.AddComponent<A>(prefab, {3});
    world.AddComponent<Prefab>(prefab);
    EntityQuery q(world);
    q.WithAll<A>();
    EXPECT_TRUE(q.IsEmpty());
    Entity copy = world.Instantiate(prefab);
    EXPECT_EQ(world.GetComponent<A>(copy).Value, 3);
    EXPECT_FALSE(world.HasComponent<Prefab>(copy));
    ASSERT_EQ(q.ToEntityArray().size(), 1u);
    EXPECT_EQ(q.ToEntityArray()[0], copy);
}

// Counts what its change-filtered query visits.
class ChangedCounter final : public SystemBase {
public:
    int Seen = 0;

protected:
    void OnCreate() override { _q = &GetEntityQuery().WithAll<A>().WithChangeFilter<A>(); }
    void OnUpdate() override {
        // Reset so that Seen holds the latest run alone, not a running total.
        Seen = 0;
        _q->ForEach([&](Entity) { ++Seen; });
    }

private:
    EntityQuery* _q = nullptr;
};

// The filter works on chunks, not entities: one write to entity 300 brings back all ChunkSize
// entities of the middle chunk. Adding the component counts as a write, which is why the first run
// sees 600. The numbers assume that entity 300 lies in chunk 1 and that this chunk is full, so
// they depend on ChunkSize.
TEST(EcsWorld, ChangeFilterSkipsChunksNotWrittenSinceLastRun) {
    World world;
    auto& counter = world.CreateSystem<ChangedCounter>();
    std::vector<Entity> es;
    for (int i = 0; i < 600; ++i) {  // three chunks
        es.push_back(world.CreateEntity());
        world.AddComponent<A>(es.back());
    }
    world.Update(0.016f);
    EXPECT_EQ(counter.Seen, 600);  // first run sees everything
    world.Update(0.016f);
    EXPECT_EQ(counter.Seen, 0);
    world.GetComponentRW<A>(es[300]).Value = 1;  // chunk 1 only
    world.Update(0.016f);
    EXPECT_EQ(counter.Seen, static_cast<int>(ChunkSize));
    (void)world.GetComponent<A>(es[0]);  // a read is no write
    world.Update(0.016f);
    EXPECT_EQ(counter.Seen, 0);
}

// Recorded with keys 2, 1, 0, 1 and played as 0, 1, 1, 2. The command with key 0 is skipped
// because its entity died after recording; equal keys keep recording order, so a gains A and then
// loses it.
TEST(EcsCommandBuffer, PlaysBackBySortKeyAndSkipsDeadEntities) {
    World world;
    Entity a = world.CreateEntity(), b = world.CreateEntity(), dead = world.CreateEntity();
    std::vector<std::string> order;
    EntityCommandBuffer buffer(world);
    buffer.AddComponent<A>(b, {2}, 2);
    buffer.AddComponent<A>(a, {1}, 1);
    buffer.AddComponent<A>(dead, {9}, 0);
    buffer.RemoveComponent<A>(a, 1);  // same key: after the add
    world.DestroyEntity(dead);
    buffer.Playback();
    EXPECT_FALSE(world.HasComponent<A>(a));
    EXPECT_EQ(world.GetComponent<A>(b).Value, 2);
    EXPECT_TRUE(buffer.IsEmpty());
}

// The removal of A and B counts as one command, so Count is 2 rather than 3. No clearing is needed
// between the two rounds, because Playback empties the buffer.
TEST(EcsCommandBuffer, SeveralRemovalsOfOneEntityAreOneCommandAppliedInOrder) {
    World world;
    Entity e = world.CreateEntity(), other = world.CreateEntity();
    world.AddComponent<A>(e, {1});
    world.AddComponent<B>(e, {2});
    world.AddComponent<A>(other, {3});
    EntityCommandBuffer buffer(world);
    buffer.AddComponent<B>(other, {4}, 1);
    buffer.RemoveComponents<A, B>(e, 0);
    EXPECT_EQ(buffer.Count(), 2u);
    buffer.Playback();
    EXPECT_FALSE(world.HasComponent<A>(e));
    EXPECT_FALSE(world.HasComponent<B>(e));
    EXPECT_EQ(world.GetComponent<A>(other).Value, 3);
    EXPECT_EQ(world.GetComponent<B>(other).Value, 4.0f);
    // The buffer is ready for the next recording.
    buffer.AddComponent<A>(e, {5}, 3);
    buffer.RemoveComponent<A>(other, 2);
    buffer.Playback();
    EXPECT_EQ(world.GetComponent<A>(e).Value, 5);
    EXPECT_FALSE(world.HasComponent<A>(other));
}

// Value changes and types outside the query leave the version alone. Adding Prefab moves it even
// on an entity without A, because queries leave prefabs out and so depend on that tag as well.
TEST(EcsQuery, LayoutVersionMovesOnlyWhenAnEntityGainsOrLosesOneOfTheQuerysTypes) {
    World world;
    EntityQuery q(world);
    q.WithAll<A>();
    Entity e = world.CreateEntity();
    std::uint64_t v = q.LayoutVersion();
    world.AddComponent<B>(e);
    world.SetComponent<B>(e, {1.0f});
    world.RemoveComponent<B>(e);
    EXPECT_EQ(q.LayoutVersion(), v);
    world.AddComponent<A>(e, {1});
    EXPECT_NE(q.LayoutVersion(), v);
    v = q.LayoutVersion();
    world.SetComponent<A>(e, {2});
    EXPECT_EQ(q.LayoutVersion(), v);
    world.DestroyEntity(e);
    EXPECT_NE(q.LayoutVersion(), v);
    v = q.LayoutVersion();
    Entity prefab = world.CreateEntity();
    world.AddComponent<Prefab>(prefab);  // the template tag counts too
    EXPECT_NE(q.LayoutVersion(), v);
}

// The 3000 newcomers carry B, which the query excludes, so the count must stay at 300 although
// they are created during the walk.
TEST(EcsQuery, AVisitThatMakesEntitiesStillSeesOnlyMatchingOnes) {
    World world;
    EntityQuery q(world);
    q.WithAll<A>().WithNone<B>();
    for (int i = 0; i < 300; ++i) world.AddComponent<A>(world.CreateEntity(), {i});
    int visited = 0;
    q.ForEach([&](Entity e) {
        // Thousands of new slots in the middle of the walk move every flag array.
        if (e.Index == 0)
            for (int i = 0; i < 3000; ++i) world.AddComponent<B>(world.CreateEntity());
        EXPECT_TRUE(world.HasComponent<A>(e));
        EXPECT_FALSE(world.HasComponent<B>(e));
        ++visited;
    });
    EXPECT_EQ(visited, 300);
}

// The version is read between two advances, so the writes that added the components are not after
// it, while the one to es[ChunkSize + 3] is. That entity sits in chunk 1, so chunk 1 alone passes;
// a version of 0 lets all three through. The empty ForEach calls are needed because VisitedChunks
// reports on a walk.
TEST(EcsQuery, AnOwnerlessChangeFilterPassesChunksWrittenAfterTheGivenVersion) {
    World world;
    EntityQuery q(world);
    q.WithAll<A>().WithChangeFilter<A>();
    std::vector<Entity> es;
    for (std::uint32_t i = 0; i < 3 * ChunkSize; ++i) {
        es.push_back(world.CreateEntity());
        world.AddComponent<A>(es.back());
    }
    world.AdvanceVersion();
    const std::uint32_t since = world.GlobalSystemVersion();
    world.AdvanceVersion();
    world.SetComponent<A>(es[ChunkSize + 3], {1});
    q.SetChangedSince(since);
    q.ForEach([](Entity) {});
    EXPECT_EQ(q.VisitedChunks(), (std::vector<std::uint32_t>{1}));
    q.SetChangedSince(0);
    q.ForEach([](Entity) {});
    EXPECT_EQ(q.VisitedChunks(), (std::vector<std::uint32_t>{0, 1, 2}));
}

// Doubles B in a parallel job and tags entities above a threshold through the end buffer.
class DoubleJob final : public SystemBase {
protected:
    void OnCreate() override { _q = &GetEntityQuery().WithWrite<B>(); }
    bool RunsAsJob() const override { return true; }
    void OnUpdate() override {
        // Storage and buffer are fetched before scheduling, and the pointers are captured by value
        // because the job may outlast OnUpdate and its locals.
        auto* b = &GetWorld().Storage<B>();
        auto* buffer = &GetWorld().CreateEndSimulationCommandBuffer();
        // The threshold applies to the doubled value: 500 becomes 1000 and stays untagged, 501
        // becomes 1002 and is tagged. The key goes on to the buffer as sort key, so playback order
        // need not depend on which thread recorded first.
        _q->ScheduleParallel([b, buffer](Entity e, int key) {
            (*b)[e.Index].Value *= 2.0f;
            if ((*b)[e.Index].Value > 1000.0f) buffer->AddComponent<A>(key, e, {static_cast<int>(e.Index)});
        });
    }

private:
    EntityQuery* _q = nullptr;
};

class EcsJobs : public ::testing::TestWithParam<int> {};

// Update must have finished the job and played the buffer by the time it returns, since the
// results are read right after it. Entities 501 to 4999 are tagged, which makes 4499.
TEST_P(EcsJobs, ParallelJobMatchesInlineRunAndDefersStructuralChanges) {
    World world;
    world.Jobs().SetWorkerThreads(GetParam());
    world.CreateSystem<DoubleJob>();
    std::vector<Entity> es;
    for (int i = 0; i < 5000; ++i) {
        es.push_back(world.CreateEntity());
        world.AddComponent<B>(es.back(), {static_cast<float>(i)});
    }
    world.Update(0.016f);
    EntityQuery tagged(world);
    tagged.WithAll<A>();
    EXPECT_EQ(tagged.CalculateEntityCount(), 5000u - 501u);  // 2i > 1000 for i > 500
    EXPECT_FLOAT_EQ(world.GetComponent<B>(es[4999]).Value, 9998.0f);
    EXPECT_EQ(world.GetComponent<A>(es[4999]).Value, static_cast<int>(es[4999].Index));
}

INSTANTIATE_TEST_SUITE_P(Threads, EcsJobs, ::testing::Values(0, 4));

// With a parallel size of 16, 64 items go to the workers and 15 run inline. The first job must
// still complete before them, or seen would be under 64. Ranges may be split in any way, since
// adding e - b over them gives the item count.
TEST(EcsJobRunner, AJobBelowTheParallelSizeRunsAtOnceAfterTheOneInFlight) {
    JobRunner jobs;
    jobs.SetWorkerThreads(2, 16);
    std::atomic<int> done{0};
    auto count = [](void* context, std::size_t b, std::size_t e) {
        static_cast<std::atomic<int>*>(context)->fetch_add(static_cast<int>(e - b));
    };
    jobs.Schedule(64, count, &done);
    EXPECT_TRUE(jobs.InFlight());
    int seen = -1;
    const auto caller = std::this_thread::get_id();
    bool onCaller = false;
    jobs.Schedule(15, [&](std::size_t b, std::size_t e) {
        seen = done.load();
        onCaller = std::this_thread::get_id() == caller;
        done.fetch_add(static_cast<int>(e - b));
    });
    // Inline: finished before Schedule returned, on this thread, after the whole first job.
    EXPECT_FALSE(jobs.InFlight());
    EXPECT_TRUE(onCaller);
    EXPECT_EQ(seen, 64);
    EXPECT_EQ(done.load(), 64 + 15);
    // The argument is an upper limit that the machine may lower.
    EXPECT_EQ(JobRunner::WorkersForThisMachine(0), 0);
    EXPECT_LE(JobRunner::WorkersForThisMachine(3), 3);
}

// The job body is empty, so the refusal is meant to last until CompleteAllJobs, not until the work
// happens to end.
TEST(EcsJobsGuard, StructuralChangeWhileAJobRunsThrows) {
    World world;
    world.Jobs().SetWorkerThreads(2);
    Entity e = world.CreateEntity();
    world.AddComponent<B>(e);
    EntityQuery q(world);
    q.WithWrite<B>();
    q.ScheduleParallel([](Entity, int) {});
    EXPECT_THROW(world.CreateEntity(), std::logic_error);
    world.CompleteAllJobs();
    EXPECT_NO_THROW(world.CreateEntity());
}

struct Log {
    std::vector<std::string> calls;
};
// N makes each instantiation a type of its own, which is needed because UpdateBefore names its
// target by type.
template <int N>
class Named final : public SystemBase {
public:
    explicit Named(Log& log) : _log(log) {}
    template <typename T>
    void Before() {
        UpdateBefore<T>();
    }

protected:
    void OnUpdate() override { _log.calls.push_back(std::to_string(N)); }

private:
    Log& _log;
};

// Created as 1, 2, 3; system 3 asks to run before 2 and moves ahead of it, while 1 keeps its
// place.
TEST(EcsSystemGroup, KeepsCreationOrderExceptDeclaredUpdateBefore) {
    World world;
    Log log;
    world.CreateSystem<Named<1>>(log);
    world.CreateSystem<Named<2>>(log);
    world.CreateSystem<Named<3>>(log).Before<Named<2>>();
    world.Update(0.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"1", "3", "2"}));
}

}  // namespace
}  // namespace engine::ecs
