/*
 * Binds the building base and view from the hierarchy and one shared controller, all by their
 * interfaces.
 */
#include "farm/UnloadBuildingInstaller.h"

#include "engine/di/Container.h"
#include "farm/BuildingBase.h"
#include "farm/UnloadBuildingController.h"
#include "farm/UnloadBuildingProduce.h"
#include "farm/UnloadBuildingView.h"

namespace game {

void UnloadBuildingInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<BuildingBase>().FromComponentInHierarchy();
    c.BindInterfacesTo<UnloadBuildingView>().FromComponentInHierarchy();
    c.BindInterfacesTo<UnloadBuildingController>().AsSingle();
    // Without the farmer system nothing is bound here, so other code cannot count on this binding.
    if (_withFarmerSystem) c.BindInterfacesTo<UnloadBuildingProduce>().AsSingle();
}

}  // namespace game
