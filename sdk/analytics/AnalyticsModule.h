#pragma once
// The analytics module: its configuration hook (run when the first scene loads) adds the module,
// filter and global-parameter installers; the module binds the feature services and, in the
// SDK's module order, starts the providers.

#include "sdk/core/locator/AbstractServiceInstaller.h"
#include "sdk/core/startup/AbstractModuleInstaller.h"

#include <filesystem>

namespace sdk {

class AnalyticsModuleConfiguration {
public:
    // `dataFolder`: whose file system the device profile reports as main storage (none: 0).
    static void Configure(std::filesystem::path dataFolder = {});
};

class AnalyticsFilterInstaller final : public AbstractServiceInstaller {
public:
    InstallerPriority Priority() const override { return InstallerPriority::Instant; }
    std::string_view InstallerName() const override { return "AnalyticsFilterInstaller"; }

protected:
    using AbstractServiceInstaller::Install;
    void Install() override;
};

// Sets "paid_total" = 0 for the Minimal providers.
class AnalyticsGlobalParametersInstaller final : public AbstractServiceInstaller {
public:
    InstallerPriority Priority() const override { return InstallerPriority::Instant; }
    std::string_view InstallerName() const override { return "AnalyticsGlobalParametersInstaller"; }

protected:
    using AbstractServiceInstaller::Install;
    void Install() override;
};

class AnalyticsModuleInstaller final : public AbstractModuleInstaller {
public:
    ModuleType Module() const override { return ModuleType::Analytics; }
    std::string_view InstallerName() const override { return "AnalyticsModuleInstaller"; }
    engine::Routine Initialize() override;
    void PostInitialize() override;

protected:
    void InstallModule() override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AnalyticsModuleInstaller, sdk::IModuleInitializer);
