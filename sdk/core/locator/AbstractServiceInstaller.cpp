/*
 * Gives an installer's bindings their locator through a kept, non-owning pointer.
 */
#include "sdk/core/locator/AbstractServiceInstaller.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/ServiceLocator.h"

namespace sdk {

void AbstractServiceInstaller::Install(IServiceLocator& locator) {
    // Set before Install() runs, since ServiceLocator() reads it there.
    _serviceLocator = &locator;
    Install();
}

IServiceLocator& AbstractServiceInstaller::ServiceLocator() const {
    if (_serviceLocator != nullptr) return *_serviceLocator;
    return Quorlane::ServiceLocator();
}

}  // namespace sdk
