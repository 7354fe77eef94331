#pragma once
// Binds IModulesInitializer as a lazily made ModulesInitializer; Instant.

#include "sdk/core/locator/AbstractServiceInstaller.h"

namespace sdk {

class ModulesInitializerInstaller final : public AbstractServiceInstaller {
public:
    InstallerPriority Priority() const override { return InstallerPriority::Instant; }
    std::string_view InstallerName() const override { return "ModulesInitializerInstaller"; }

protected:
    using AbstractServiceInstaller::Install;
    void Install() override;
};

}  // namespace sdk
