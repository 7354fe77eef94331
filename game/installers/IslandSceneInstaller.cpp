#include "game/installers/IslandSceneInstaller.h"

#include "core/level/IGcLevel.h"
#include "core/startup/Environment.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/di/Container.h"
#include "engine/ecs/World.h"
#include "game/bindings/UpgradeBindings.h"
#include "game/installers/HudInstaller.h"
#include "game/installers/ProjectInstaller.h"
#include "game/installers/TrolleyInstaller.h"
#include "game/scenes/IslandGrassRecord.h"
#include "ui/map/UiMapController.h"
#include "world/hay/HayBindings.h"
#include "world/hub/IIslandProxy.h"

namespace game {

void IslandSceneInstaller::InstallBindings(engine::di::Container& c) {
    ProjectInstaller::InstallSceneBindings(c);
    // The long-lived hub receives this island's grass map, bender and record.
    c.QueueForInject(c.Resolve<IIslandProxy>());
    c.BindInterfacesTo<IslandGrassRecord>().FromComponentInHierarchy();
    c.Bind<Environment>().WithId(EnvironmentId).FromComponentInHierarchy();
    // The trolley station and its trolley, when the island has them.
    TrolleyInstaller::InstallBindings(c);
    // The island screens' controllers come with their subsystems.
    BindHayIsland(c);
    // The HUD's root, trunk bar and progress bar start afresh with each island.
    HudInstaller::InstallBindings(c, EInstallerScene::Island);
    BindUpgradeIsland(c);
    // The world map opens from the map building's zone.
    c.BindInterfacesTo<UiMapController>().AsSingle();
}

void IslandSceneInstaller::Start(engine::di::Container& c) {
    auto world = c.Resolve<engine::ecs::World>();
    // The systems outlive this island; a main scene rebuilt by a reset hands over its own
    // upgrade service on the next island.
    std::weak_ptr<IGcUpgrade> upgrade = c.Resolve<IGcUpgrade>();
    auto getTrunkSize = [upgrade] {
        auto u = upgrade.lock();
        return u ? u->GetTrunkSize() : 0;
    };
    InjectHaySystems(*world, c, std::move(getTrunkSize), c.Resolve<IGcLevel>()->OnTravel().AsUnitObservable());
}

}  // namespace game
