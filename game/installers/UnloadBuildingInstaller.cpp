/*
 * Binds the unload building's parts inside its own context: components from the hierarchy, logic
 * as singles.
 */
#include "game/installers/UnloadBuildingInstaller.h"

#include "engine/di/Container.h"
#include "farm/buildings/BuildingBase.h"
#include "farm/unload/UnloadBuildingController.h"
#include "farm/unload/UnloadBuildingProduce.h"
#include "farm/unload/UnloadBuildingView.h"

namespace game {

void UnloadBuildingInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<BuildingBase>().FromComponentInHierarchy();
    c.BindInterfacesTo<UnloadBuildingView>().FromComponentInHierarchy();
    c.BindInterfacesTo<UnloadBuildingController>().AsSingle();
    // Without the flag these interfaces stay unbound, so code that may run without the farmer
    // system must not require them.
    if (_withFarmerSystem) c.BindInterfacesTo<UnloadBuildingProduce>().AsSingle();
}

}  // namespace game
