#pragma once
// Base of each SDK module: its installer binds the module's services (InstallModule) and
// registers the module with the modules initializer, which later runs Initialize in ModuleType
// order. A module that must not block start-up ends its routine and finishes in the background.

#include "sdk/core/locator/AbstractServiceInstaller.h"
#include "sdk/core/startup/IModuleInitializer.h"

#include <memory>

namespace sdk {

class AbstractModuleInstaller : public AbstractServiceInstaller,
                                public IModuleInitializer,
                                public std::enable_shared_from_this<AbstractModuleInstaller> {
public:
    InstallerPriority Priority() const override { return InstallerPriority::Module; }
    bool IsInitialized() const override { return _isInitialized; }
    void PostInitialize() override {}

protected:
    using AbstractServiceInstaller::Install;
    void Install() override;
    virtual void InstallModule() = 0;
    virtual bool IsModuleNeedToBeInstalled() const { return true; }
    void SetInitialized(bool initialized) { _isInitialized = initialized; }

private:
    bool _isInitialized = false;
};

}  // namespace sdk
