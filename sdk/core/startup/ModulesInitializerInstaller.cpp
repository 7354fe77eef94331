/*
 * Registers ModulesInitializer under its interface, so that other code can resolve it without
 * naming the class.
 */
#include "sdk/core/startup/ModulesInitializerInstaller.h"

#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/startup/ModulesInitializer.h"

namespace sdk {

void ModulesInitializerInstaller::Install() {
    ServiceLocator().Bind<IModulesInitializer>().AsSingleton<ModulesInitializer>(true);
}

}  // namespace sdk
