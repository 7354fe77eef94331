#pragma once
// The load-time hook of the remote event filters and A/B tests: hands the Firebase backend's
// hook the A/B installer's maker and adds the installer that binds the two controls once the
// remote-config module has bound the facade and its records. Before or after the Firebase hook.

#include "sdk/core/locator/AbstractServiceInstaller.h"

namespace sdk {

class RemoteAnalyticsConfiguration {
public:
    static void Configure();
};

class RemoteAnalyticsInstaller final : public AbstractServiceInstaller {
public:
    InstallerPriority Priority() const override { return InstallerPriority::Service; }
    std::string_view InstallerName() const override { return "RemoteAnalyticsInstaller"; }

protected:
    using AbstractServiceInstaller::Install;
    void Install() override;
};

}  // namespace sdk
