/*
 * Binds the modules initializer as a singleton, which module installers resolve to register
 * themselves.
 */
#include "sdk/core/ModulesInitializerInstaller.h"

#include "sdk/core/IServiceLocator.h"
#include "sdk/core/ModulesInitializer.h"

namespace sdk {

void ModulesInitializerInstaller::Install() {
    ServiceLocator().Bind<IModulesInitializer>().AsSingleton<ModulesInitializer>(true);
}

}  // namespace sdk
