/*
 * Binds one heap's view, found in its hierarchy, and a single controller that lives in the same
 * context.
 */
#include "game/installers/MoneyHeapInstaller.h"

#include "engine/di/Container.h"
#include "farm/money/MoneyHeapController.h"
#include "farm/money/MoneyHeapView.h"

namespace game {

void MoneyHeapInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<MoneyHeapView>().FromComponentInHierarchy();
    c.BindInterfacesTo<MoneyHeapController>().AsSingle();
}

}  // namespace game
