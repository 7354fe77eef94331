/*
 * Runs a module's install step, then queues the module for initialization; one that declines
 * installation gets neither.
 */
#include "sdk/core/startup/AbstractModuleInstaller.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/startup/IModulesInitializer.h"

namespace sdk {

void AbstractModuleInstaller::Install() {
    if (!IsModuleNeedToBeInstalled()) return;
    InstallModule();
    auto modules = ServiceLocator().Resolve<IModulesInitializer>();
    if (!modules) {
        Quorlane::Logger().LogError("No modules initializer to register the module with");
        return;
    }
    // The installer must already be owned by a shared_ptr, or shared_from_this throws.
    modules->AddInitializer(shared_from_this());
}

}  // namespace sdk
