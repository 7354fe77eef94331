/*
 * Installs a module's bindings if the module is wanted, then hands it to the modules initializer.
 */
#include "sdk/core/AbstractModuleInstaller.h"

#include "sdk/core/IModulesInitializer.h"
#include "sdk/core/IServiceLocator.h"
#include "sdk/core/Logger.h"
#include "sdk/core/Quorlane.h"

namespace sdk {

void AbstractModuleInstaller::Install() {
    if (!IsModuleNeedToBeInstalled()) return;
    InstallModule();
    auto modules = ServiceLocator().Resolve<IModulesInitializer>();
    if (!modules) {
        Quorlane::Logger().LogError("No modules initializer to register the module with");
        return;
    }
    // shared_from_this() needs the installer to be already held by a shared_ptr.
    modules->AddInitializer(shared_from_this());
}

}  // namespace sdk
