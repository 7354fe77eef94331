#include "core/installers/MainSceneInstaller.h"

#include "core/installers/ProjectInstaller.h"
#include "core/level/GcLevelVeil.h"
#include "core/upgrade/GcUpgrade.h"
#include "engine/di/Container.h"
#include "ui/Veil.h"

namespace game {

void MainSceneInstaller::InstallBindings(engine::di::Container& c) {
    ProjectInstaller::InstallSceneBindings(c);
    c.BindInterfacesTo<GcUpgrade>().AsSingle();
    c.BindInterfacesTo<GcLevelVeil>().AsSingle();
    // AdsManager, the joystick and UiNavigator come with their subsystems.
    c.BindInterfacesTo<Veil>().FromComponentInHierarchy();
    // Settings views, screens, the reward effect and pool, Buildings and the analytics
    // components come with their subsystems.
}

}  // namespace game
