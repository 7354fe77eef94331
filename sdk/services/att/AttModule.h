#pragma once
// The tracking-authorisation module. It has nothing to ask on this platform, so it never
// installs: `IAttService` stays unbound and the module is left out of start-up.

#include "sdk/core/app/IAttService.h"
#include "sdk/core/startup/AbstractModuleInstaller.h"

#include <memory>

namespace sdk {

class IServiceLocator;

class AttService final : public IAttService {
public:
    bool IsTrackingEnabled() const override { return true; }
    engine::Routine RequestAttAuthorization() override;
};

class AttModuleInstaller final : public AbstractModuleInstaller {
public:
    ModuleType Module() const override { return ModuleType::Att; }
    std::string_view InstallerName() const override { return "AttModuleInstaller"; }
    engine::Routine Initialize() override;

protected:
    bool IsModuleNeedToBeInstalled() const override { return false; }
    void InstallModule() override;

private:
    std::shared_ptr<IAttService> _service;
};

// Not called by any start-up hook.
struct AttModuleConfiguration {
    static void Configure(IServiceLocator& locator);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AttService);
QUORLANE_TYPE(sdk::AttModuleInstaller);
