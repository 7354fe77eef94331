/*
 * Binds the stack view found in the hierarchy and one shared controller, both under the interfaces
 * they declare.
 */
#include "farm/FarmStackInstaller.h"

#include "engine/di/Container.h"
#include "farm/FarmStackController.h"
#include "farm/FarmStackView.h"

namespace game {

void FarmStackInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<FarmStackView>().FromComponentInHierarchy();
    c.BindInterfacesTo<FarmStackController>().AsSingle();
}

}  // namespace game
