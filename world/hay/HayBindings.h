#pragma once
// The hay's share of the installers and of the composition root, kept beside the hay classes:
// each function is called from the installer or start step named on it.

#include "core/config/HayConfig.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <functional>
#include <memory>

namespace engine {
class Application;
}
namespace engine::di {
class Container;
class Resolver;
}  // namespace engine::di
namespace engine::ecs {
class World;
}

namespace game {

// Composition root, once per run: the default entity world's systems, in update order (the
// entity physics first, so the hay systems see this frame's movement).
void CreateHaySystems(engine::ecs::World& world);

// ProjectInstaller: the entity world as an instance, and EntitiesDestroyer by interfaces, single.
void BindHayProject(engine::di::Container& c, std::shared_ptr<engine::ecs::World> world);

// PlatformSceneInstaller: Hay::Pool (HayConfig.Prefab, initial 0, one at a time,
// group "Hays"), made once with the platform scene; HayPropBlocks by interfaces, single.
void BindHayPlatform(engine::di::Container& c, const HayConfig& hay);

// PlatformSceneInstaller, with the pool: the drawers of the pooled pieces and of the hay entities,
// each a new component on a new object of the platform scene (pieces find theirs when injected),
// and HaySpawner, which fills the pool over the first 200 frames.
void BindHayDrawing(engine::di::Container& c);

// IslandSceneInstaller: HayEcsSpawner by interfaces, single.
void BindHayIsland(engine::di::Container& c);

// IslandSceneInstaller::Start: hands the island context's services to the systems.
// `getTrunkSize` is IGcUpgrade::GetTrunkSize, `onTravel` IGcLevel::OnTravel.
void InjectHaySystems(engine::ecs::World& world, engine::di::Resolver& island, std::function<int()> getTrunkSize,
                      engine::rx::Observable<engine::rx::Unit> onTravel);

// HayStackInstaller (object context of a carried stack): HayStacks and HayStackController by
// interfaces. The views (IHayStackView) are bound from the hierarchy by the stack's installer.
void BindHayStack(engine::di::Container& c);

}  // namespace game
