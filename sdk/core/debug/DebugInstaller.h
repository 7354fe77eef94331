#pragma once
// The debug module's installer and its start-up hook. With the debug switch off both are empty:
// nothing is bound and no module registers controls on the debug panel.

#include "sdk/core/locator/AbstractServiceInstaller.h"
#include "sdk/core/locator/TypeInfo.h"

namespace sdk {

class IServiceLocator;

class DebugInstaller final : public AbstractServiceInstaller {
public:
    InstallerPriority Priority() const override { return InstallerPriority::Debug; }
    std::string_view InstallerName() const override { return "DebugInstaller"; }

protected:
    void Install() override {}
};

// Base of the modules' control registrars: the panel they fill, and whether they are active and
// want updates.
class DebugRegistrarBase {
public:
    virtual ~DebugRegistrarBase() = default;
    virtual bool IsActive() const { return true; }
    virtual bool IsUpdateNeeded() const { return false; }
};

struct DebugConfiguration {
    // Registers nothing while QuorlaneDebug::IsDebug is off.
    static void Configure(IServiceLocator& locator);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::DebugInstaller);
