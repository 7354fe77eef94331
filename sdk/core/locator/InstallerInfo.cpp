#include "sdk/core/locator/InstallerInfo.h"

namespace sdk {

void InstallerInfo::Install(IServiceLocator& locator) {
    if (_isInstalled) return;
    // Marked first: an installer that adds bindings which trigger it again must not recurse.
    _isInstalled = true;
    _installer->Install(locator);
}

}  // namespace sdk
