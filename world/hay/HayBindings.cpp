#include "world/hay/HayBindings.h"

#include "engine/di/Container.h"
#include "engine/di/PoolSettings.h"
#include "engine/di/Resolver.h"
#include "engine/ecs/PhysicsStepSystem.h"
#include "engine/ecs/World.h"
#include "world/hay/CollectBanSystem.h"
#include "world/hay/CoordinateSystem.h"
#include "world/hay/EntitiesDestroyer.h"
#include "world/hay/Hay.h"
#include "world/hay/HayEcsSpawner.h"
#include "world/hay/HayEntitiesRenderer.h"
#include "world/hay/HayJumpSystem.h"
#include "world/hay/HayPiecesRenderer.h"
#include "world/hay/HayPropBlocks.h"
#include "world/hay/HaySpawner.h"
#include "world/hay/HayStackController.h"
#include "world/hay/HayStacks.h"
#include "world/hay/HayStaticSystem.h"
#include "world/hay/IHayCollector.h"
#include "world/hay/IHayPropBlocks.h"
#include "world/hay/LayingHaySystem.h"

namespace game {

void CreateHaySystems(engine::ecs::World& world) {
    // The entity jobs (physics step, jump and freeze) go to workers only for a crowd of some
    // 16,000 hay or more: below that a job takes a few tenths of a millisecond, and waking the
    // workers and waiting for them ate the gain on the bench. Three workers at most: the frame's
    // other work stays on the main thread.
    world.Jobs().SetWorkerThreads(engine::ecs::JobRunner::WorkersForThisMachine(3), 64);
    world.CreateSystem<engine::ecs::PhysicsStepSystem>();
    world.CreateSystem<CoordinateSystem>();
    world.CreateSystem<CollectBanSystem>();
    world.CreateSystem<HayJumpSystem>();
    world.CreateSystem<HayStaticSystem>();
    world.CreateSystem<LayingHaySystem>();
}

void BindHayProject(engine::di::Container& c, std::shared_ptr<engine::ecs::World> world) {
    c.Bind<engine::ecs::World>().FromInstance(std::move(world));
    c.BindInterfacesTo<EntitiesDestroyer>().AsSingle();
}

void BindHayPlatform(engine::di::Container& c, const HayConfig& hay) {
    c.BindMemoryPool<Hay::Pool>(
        engine::di::PoolSettings{hay.Prefab, {}, 0, engine::di::EPoolGrowth::OneAtATime, "Hays"});
    c.BindInterfacesTo<HayPropBlocks>().AsSingle();
}

void BindHayDrawing(engine::di::Container& c) {
    c.Bind<HayPiecesRenderer>().FromNewComponentOnNewGameObject().AsEagerSingle();
    c.Bind<HayEntitiesRenderer>().FromNewComponentOnNewGameObject().AsEagerSingle();
    c.Bind<HaySpawner>().FromNewComponentOnNewGameObject().AsEagerSingle();
}

void BindHayIsland(engine::di::Container& c) {
    c.BindInterfacesTo<HayEcsSpawner>().AsSingle();
}

void InjectHaySystems(engine::ecs::World& world, engine::di::Resolver& island, std::function<int()> getTrunkSize,
                      engine::rx::Observable<engine::rx::Unit> onTravel) {
    // Until a hero is in the platform scene the systems pick nothing up.
    auto hero = island.TryResolve<IHayCollector>();
    if (auto* s = world.GetSystem<CoordinateSystem>()) s->Construct(std::move(onTravel));
    if (auto* s = world.GetSystem<CollectBanSystem>()) s->Construct(hero);
    if (auto* s = world.GetSystem<LayingHaySystem>())
        s->Construct(hero, island.Resolve<Hay::Pool>(), island.Resolve<IHayPropBlocks>(), std::move(getTrunkSize));
}

void BindHayStack(engine::di::Container& c) {
    c.BindInterfacesTo<HayStacks>().AsSingle();
    c.BindInterfacesTo<HayStackController>().AsSingle();
}

}  // namespace game
