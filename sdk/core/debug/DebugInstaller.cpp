#include "sdk/core/debug/DebugInstaller.h"

#include "sdk/core/debug/QuorlaneDebug.h"
#include "sdk/core/locator/IServiceLocator.h"

#include <memory>

namespace sdk {

void DebugConfiguration::Configure(IServiceLocator& locator) {
    // The switch is off in every build, so the hook stays empty.
    if (!QuorlaneDebug::IsDebug) return;
    locator.AddInstaller(std::make_shared<DebugInstaller>());
}

}  // namespace sdk
