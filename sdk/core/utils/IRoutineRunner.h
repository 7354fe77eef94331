#pragma once
// Runs the SDK's resumable routines on the engine's frame loop (module start-up, consent waits,
// ad retries). Routines run until they end or are stopped, whatever scene loads in between.

#include "sdk/core/locator/TypeInfo.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>

namespace sdk {

class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;
    // Runs at once up to the routine's first wait.
    virtual engine::RoutineHandle Run(engine::Routine routine) = 0;
    // Calls the action after `delaySeconds` of real time.
    virtual engine::RoutineHandle Run(float delaySeconds, std::function<void()> action) = 0;
    virtual void Stop(const engine::RoutineHandle& handle) = 0;
    // False once the runner is disposed: Run then starts nothing.
    virtual bool CanRun() const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRoutineRunner);
