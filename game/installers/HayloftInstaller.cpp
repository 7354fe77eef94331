/*
 * Joins the hayloft's scene components to one shared controller. The building, pile and view must
 * already be in the hierarchy when resolved, since they are looked up, not created.
 */
#include "game/installers/HayloftInstaller.h"

#include "engine/di/Container.h"
#include "farm/buildings/BuildingBase.h"
#include "farm/hayloft/HayloftController.h"
#include "farm/hayloft/HayloftView.h"
#include "farm/stacks/FarmStackFacade.h"

namespace game {

void HayloftInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<BuildingBase>().FromComponentInHierarchy();
    c.BindInterfacesTo<FarmStackFacade>().FromComponentInHierarchy();
    c.BindInterfacesTo<HayloftController>().AsSingle();
    c.BindInterfacesTo<HayloftView>().FromComponentInHierarchy();
}

}  // namespace game
