#pragma once
// The locator's record of one added installer; it installs at most once.

#include "sdk/core/locator/IServiceInstaller.h"

#include <memory>

namespace sdk {

class InstallerInfo {
public:
    explicit InstallerInfo(std::shared_ptr<IServiceInstaller> installer) : _installer(std::move(installer)) {}

    IServiceInstaller& Installer() const { return *_installer; }
    bool IsInstalled() const { return _isInstalled; }
    // Read each time: an installer may change its mind before it runs.
    InstallerPriority Priority() const { return _installer->Priority(); }
    void Install(IServiceLocator& locator);

private:
    std::shared_ptr<IServiceInstaller> _installer;
    bool _isInstalled = false;
};

}  // namespace sdk
