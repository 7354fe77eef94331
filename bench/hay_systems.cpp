// Cost of one frame of the hay entity systems (entity physics, spatial hash, bans, jump and
// static freezing) with 1,000 / 10,000 / 50,000 hay entities, half of them jumping, on the main
// thread alone and with 4 worker threads. Complexity is fitted, so a super-linear cost shows.

#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/PhysicsStepSystem.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "world/hay/CollectBanComponent.h"
#include "world/hay/CollectBanSystem.h"
#include "world/hay/CoordinateSystem.h"
#include "world/hay/GridPositionComponent.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayEntityTemplate.h"
#include "world/hay/HayJumpSystem.h"
#include "world/hay/HayStaticSystem.h"
#include "world/hay/JumpHayComponent.h"
#include "world/hay/LayingHayTag.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine::ecs;

void HaySystemsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    world.Jobs().SetWorkerThreads(static_cast<int>(state.range(1)));
    world.CreateSystem<PhysicsStepSystem>();
    world.CreateSystem<game::CoordinateSystem>();
    world.CreateSystem<game::CollectBanSystem>();  // no hero: returns at once, as before an island
    world.CreateSystem<game::HayJumpSystem>();
    world.CreateSystem<game::HayStaticSystem>();
    Entity prefab = game::HayEntityTemplate::Create(world);
    for (int i = 0; i < count; ++i) {
        Entity e = world.Instantiate(prefab);
        const glm::vec3 p(static_cast<float>(i % 250), 0.15f, static_cast<float>(i / 250));
        world.SetComponent<Translation>(e, {p});
        world.AddComponent<game::ecs::LayingHayTag>(e);
        world.AddComponent<game::ecs::GridPositionComponent>(e);
        world.SetComponent<game::ecs::HayComponent>(e, {game::EGrass::Green});
        if (i % 2 == 0) {
            // Jumping: kept in the air-phase by a long least duration, bouncing off the ground.
            world.AddComponent<game::ecs::JumpHayComponent>(e, {true, glm::vec3(0, 6, 1), glm::vec3(0), 1e9f});
            world.SetComponent<PhysicsCollider>(e, {0.15f, 0.0f, 0.9f});
            world.SetComponent<PhysicsDamping>(e, {0.0f, 0.0f});
        } else {
            // Frozen: no physics left.
            for (auto remove : {+[](World&w, Entity x) { w.RemoveComponent<PhysicsVelocity>(x); },
                                +[](World&w, Entity x) { w.RemoveComponent<PhysicsMass>(x); },
                                +[](World&w, Entity x) { w.RemoveComponent<PhysicsDamping>(x); },
                                +[](World&w, Entity x) { w.RemoveComponent<PhysicsCollider>(x); }})
                remove(world, e);
        }
    }
    world.Update(1.0f / 60.0f);  // first pass files everything
    for (auto _ : state) world.Update(1.0f / 60.0f);
    state.SetComplexityN(count);
    state.counters["entities"] = count;
    state.counters["workers"] = static_cast<double>(state.range(1));
}

BENCHMARK(HaySystemsFrame)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 4}})
    ->ArgNames({"hay", "workers"})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
