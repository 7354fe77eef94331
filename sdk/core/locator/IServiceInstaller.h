#pragma once
// A module's or service's bindings, run once by the locator in priority order.

#include "sdk/core/locator/InstallerPriority.h"

#include <string_view>

namespace sdk {

class IServiceLocator;

class IServiceInstaller {
public:
    virtual ~IServiceInstaller() = default;
    virtual InstallerPriority Priority() const = 0;
    virtual void Install(IServiceLocator& locator) = 0;
    // Stable short name for log lines ("Install LoggerInstaller").
    virtual std::string_view InstallerName() const = 0;
};

}  // namespace sdk
