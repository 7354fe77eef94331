#pragma once
// Runs every registered module's initialization once, one after another in ModuleType order,
// reporting progress (0..1) and each module's end. A module's routine that throws, or that runs
// past the settings' deadline, is logged and left behind so start-up always finishes; time in
// which a module waits on the player (BeginPlayerWait..EndPlayerWait) does not count.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/IModuleInitializer.h"
#include "sdk/core/utils/Event.h"

#include "engine/core/Routine.h"

#include <memory>

namespace sdk {

class IModulesInitializer {
public:
    virtual ~IModulesInitializer() = default;

    // Events
    virtual Event<ModuleType>& OnModuleInitialized() = 0;
    virtual Event<float>& ModuleInitializationProgress() = 0;

    // Registration
    virtual bool AddInitializer(std::shared_ptr<IModuleInitializer> initializer) = 0;
    virtual bool TrySetModuleActive(ModuleType module, bool active) = 0;
    virtual bool IsModuleInitialized(ModuleType module) const = 0;

    // Running
    virtual engine::Routine InitializeAllModules() = 0;
    virtual bool IsFinished() const = 0;

    // A module waiting on the player (privacy window, consent form) holds the deadline; nested
    // holds count.
    virtual void BeginPlayerWait() = 0;
    virtual void EndPlayerWait() = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IModulesInitializer);
