/*
 * Binds the hayloft's three scene components, the building base, stack facade and view, as found
 * in the hierarchy, plus one shared controller, all by their interfaces.
 */
#include "farm/HayloftInstaller.h"

#include "engine/di/Container.h"
#include "farm/BuildingBase.h"
#include "farm/FarmStackFacade.h"
#include "farm/HayloftController.h"
#include "farm/HayloftView.h"

namespace game {

void HayloftInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<BuildingBase>().FromComponentInHierarchy();
    c.BindInterfacesTo<FarmStackFacade>().FromComponentInHierarchy();
    c.BindInterfacesTo<HayloftController>().AsSingle();
    c.BindInterfacesTo<HayloftView>().FromComponentInHierarchy();
}

}  // namespace game
