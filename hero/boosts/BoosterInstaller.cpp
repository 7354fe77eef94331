#include "hero/boosts/BoosterInstaller.h"

#include "engine/di/Container.h"
#include "hero/boosts/BoosterFacade.h"
#include "hero/boosts/BoosterInteract.h"
#include "hero/boosts/BoosterView.h"

namespace game {

void BoosterInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInstance(_startPosition);
    // The factory hands the facade out under its interface.
    c.Bind<IBoosterFacade>().To<BoosterFacade>().FromComponentInHierarchy();
    c.Bind<BoosterView>().FromComponentInHierarchy();
    c.Bind<BoosterInteract>().FromComponentInHierarchy();
}

}  // namespace game
