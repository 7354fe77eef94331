/*
 * Pairs the pile's view, found in the hierarchy, with one controller per context, each bound
 * through its interfaces.
 */
#include "game/installers/FarmStackInstaller.h"

#include "engine/di/Container.h"
#include "farm/stacks/FarmStackController.h"
#include "farm/stacks/FarmStackView.h"

namespace game {

void FarmStackInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<FarmStackView>().FromComponentInHierarchy();
    c.BindInterfacesTo<FarmStackController>().AsSingle();
}

}  // namespace game
