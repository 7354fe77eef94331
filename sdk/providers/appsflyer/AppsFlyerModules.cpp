/*
 * Gives the attribution sub-modules a shared install step that logs the concrete type's name.
 */
#include "sdk/providers/appsflyer/AppsFlyerModules.h"

#include "sdk/core/Quorlane.h"

#include <string>

namespace sdk {

void AbstractAppsFlyerModule::Install() {
    Quorlane::Logger().LogInfo(std::string(TypeName()) + " install");
}

}  // namespace sdk
