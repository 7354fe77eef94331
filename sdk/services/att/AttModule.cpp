/*
 * Supplies a tracking-authorisation service whose request finishes at once, and the installer that
 * binds it and awaits that request.
 */
#include "sdk/services/att/AttModule.h"

#include "sdk/core/locator/IServiceLocator.h"

namespace sdk {

engine::Routine AttService::RequestAttAuthorization() {
    co_return;
}

void AttModuleInstaller::InstallModule() {
    ServiceLocator().Bind<IAttService>().AsSingleton<AttService>(true);
}

engine::Routine AttModuleInstaller::Initialize() {
    if (!_service) _service = ServiceLocator().Resolve<IAttService>();
    if (_service) co_await _service->RequestAttAuthorization();
    // Reached with or without a service, so an unbound one does not leave the module
    // uninitialized.
    SetInitialized(true);
}

void AttModuleConfiguration::Configure(IServiceLocator& locator) {
    locator.AddInstaller(std::make_shared<AttModuleInstaller>());
}

}  // namespace sdk
