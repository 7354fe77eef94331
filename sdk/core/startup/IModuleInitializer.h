#pragma once
// One SDK module as start-up drives it: its type, its (multi-frame) initialization routine and a
// post-initialization step that runs after every module's routine.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/ModuleType.h"

#include "engine/core/Routine.h"

namespace sdk {

class IModuleInitializer {
public:
    virtual ~IModuleInitializer() = default;
    virtual bool IsInitialized() const = 0;
    virtual ModuleType Module() const = 0;
    virtual engine::Routine Initialize() = 0;
    virtual void PostInitialize() = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IModuleInitializer);
