#pragma once
// The remote-config module: its load-time hook adds the module installer, which binds the defaults
// and the facade and, in the SDK's module order, starts the facade without waiting for a fetch.

#include "sdk/core/startup/AbstractModuleInstaller.h"

namespace sdk {

class RemoteConfigConfiguration {
public:
    static void Configure();
};

class RemoteConfigModuleInitializer final : public AbstractModuleInstaller {
public:
    ModuleType Module() const override { return ModuleType::RemoteConfig; }
    std::string_view InstallerName() const override { return "RemoteConfigModuleInitializer"; }
    engine::Routine Initialize() override;

protected:
    void InstallModule() override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::RemoteConfigModuleInitializer, sdk::IModuleInitializer);
