#include "core/installers/PlatformSceneInstaller.h"

#include "core/installers/ProjectInstaller.h"
#include "core/startup/Environment.h"
#include "engine/di/Container.h"
#include "world/hay/HayBindings.h"
#include "world/hub/IslandProxy.h"

namespace game {

void PlatformSceneInstaller::InstallBindings(engine::di::Container& c) {
    ProjectInstaller::InstallSceneBindings(c);
    // The platform proxy takes this scene's sources through SetPlatformSources (not a queued
    // injection); they come with the unload building and the navigator.
    // The hay pool (made once with this scene), its drawing and the island hub.
    BindHayPlatform(c, *c.Resolve<HayConfig>());
    BindHayDrawing(c);
    c.BindInterfacesTo<IslandProxy>().AsSingle();
    // The building zone and the camera rig come with their subsystems.
    c.Bind<Environment>().WithId(EnvironmentId).FromComponentInHierarchy();
    // The farmer, the hero, boosts, interface controllers, buildings, developer tools, the
    // tutorial, analytics, the farm and haptics come with their subsystems.
}

}  // namespace game
