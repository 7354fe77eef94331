#pragma once
// Base of the SDK's installers: remembers the locator it was installed with, so its bindings go
// to that locator (Quorlane's, before it is installed).

#include "sdk/core/locator/IServiceInstaller.h"

namespace sdk {

class AbstractServiceInstaller : public IServiceInstaller {
public:
    void Install(IServiceLocator& locator) override;

protected:
    // The locator installed with, else Quorlane::ServiceLocator().
    IServiceLocator& ServiceLocator() const;
    virtual void Install() = 0;

private:
    IServiceLocator* _serviceLocator = nullptr;
};

}  // namespace sdk
