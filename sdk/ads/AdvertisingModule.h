#pragma once
// The advertising module: its load-time hook adds the installer, which binds the manager, the
// replacement service, the event collector, the analytics support and the three providers. The
// manager starts once every earlier module has (consent, analytics and remote values come
// first) and the facade is made when it has finished.
//
// It starts in the post-initialization step rather than as a module routine of its own: a
// module routine holds the start-up for at least one frame, and the game's timing from the
// splash on is measured against a start-up without ads. Its mediators still answer in their
// own time; the facade follows them.

#include "sdk/core/startup/AbstractModuleInstaller.h"

#include "engine/core/RoutineHandle.h"

namespace sdk {

class AdvertisingConfiguration {
public:
    static void Configure();
};

class AdvertisingModuleInitializer final : public AbstractModuleInstaller {
public:
    ModuleType Module() const override { return ModuleType::Advertising; }
    std::string_view InstallerName() const override { return "AdvertisingModuleInitializer"; }
    // Never holds the start-up (see above).
    bool IsInitialized() const override { return true; }
    engine::Routine Initialize() override;
    void PostInitialize() override;
    // The manager finished and the facade is bound.
    bool IsStarted() const { return _started; }

protected:
    void InstallModule() override;
    bool IsModuleNeedToBeInstalled() const override;

private:
    engine::Routine Start();

    bool _starting = false;
    bool _started = false;
    engine::RoutineHandle _start;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AdvertisingModuleInitializer, sdk::IModuleInitializer);
