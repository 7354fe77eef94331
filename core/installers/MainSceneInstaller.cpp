#include "core/installers/MainSceneInstaller.h"

#include "core/config/PrefabConfig.h"
#include "core/installers/ProjectInstaller.h"
#include "core/level/GcLevelVeil.h"
#include "core/upgrade/GcUpgrade.h"
#include "engine/di/Container.h"
#include "farm/FarmBindings.h"
#include "hero/HeroBindings.h"
#include "services/AdsManager.h"
#include "ui/Veil.h"
#include "ui/navigator/UiBindings.h"

namespace game {

void MainSceneInstaller::InstallBindings(engine::di::Container& c) {
    ProjectInstaller::InstallSceneBindings(c);
    c.BindInterfacesTo<GcUpgrade>().AsSingle();
    c.BindInterfacesTo<AdsManager>().AsSingle();
    c.BindInterfacesTo<GcLevelVeil>().AsSingle();
    HeroBindings::BindMain(c);
    c.BindInterfacesTo<Veil>().FromComponentInHierarchy();
    // Buildings, then the navigator (which follows the active building), the screens, the reward
    // effect and its label pool.
    BindFarmMain(c);
    BindUiMain(c, *c.Resolve<PrefabConfig>());
    // Settings views, the other screens and the analytics components come with their subsystems.
}

}  // namespace game
