/*
 * Binds the money heap's view found in the hierarchy and one shared controller, both under their
 * interfaces.
 */
#include "farm/MoneyHeapInstaller.h"

#include "engine/di/Container.h"
#include "farm/MoneyHeapController.h"
#include "farm/MoneyHeapView.h"

namespace game {

void MoneyHeapInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<MoneyHeapView>().FromComponentInHierarchy();
    c.BindInterfacesTo<MoneyHeapController>().AsSingle();
}

}  // namespace game
