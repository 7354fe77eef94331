#include "game/installers/TrolleyInstaller.h"

#include "farm/trolley/TrolleyBuilding.h"
#include "farm/trolley/TrolleyFacade.h"

#include "engine/di/Container.h"

namespace game {

void TrolleyInstaller::InstallBindings(engine::di::Container& c) {
    // An island without a station binds nothing: nothing asks for it but through the hub.
    if (c.FindAllInHierarchy<TrolleyBuilding>().empty()) return;
    // The facade first: the station takes it when it is injected.
    c.BindInterfacesTo<TrolleyFacade>().FromComponentInHierarchy();
    c.BindInterfacesTo<TrolleyBuilding>().FromComponentInHierarchy();
}

}  // namespace game
