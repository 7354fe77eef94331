#include "core/installers/PlatformSceneInstaller.h"

#include "core/installers/ProjectInstaller.h"
#include "core/startup/Environment.h"
#include "engine/di/Container.h"

namespace game {

void PlatformSceneInstaller::InstallBindings(engine::di::Container& c) {
    ProjectInstaller::InstallSceneBindings(c);
    // The platform proxy's queued injection, the hay pool, the island hub, the building zone
    // and the camera rig come with their subsystems.
    c.Bind<Environment>().WithId(EnvironmentId).FromComponentInHierarchy();
    // The farmer, the hero, boosts, interface controllers, buildings, developer tools, the
    // tutorial, analytics, the farm and haptics come with their subsystems.
}

}  // namespace game
