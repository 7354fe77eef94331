#include "core/installers/IslandSceneInstaller.h"

#include "core/installers/ProjectInstaller.h"
#include "core/startup/Environment.h"
#include "core/startup/IslandGrassRecord.h"
#include "engine/di/Container.h"

namespace game {

void IslandSceneInstaller::InstallBindings(engine::di::Container& c) {
    ProjectInstaller::InstallSceneBindings(c);
    // The island hub's queued injection comes with the island world.
    c.BindInterfacesTo<IslandGrassRecord>().FromComponentInHierarchy();
    c.Bind<Environment>().WithId(EnvironmentId).FromComponentInHierarchy();
    // The trolley, the island screens' controllers, the hay spawner and the hay systems come
    // with their subsystems.
}

}  // namespace game
