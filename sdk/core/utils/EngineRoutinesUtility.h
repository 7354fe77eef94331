#pragma once
// Small waits the SDK's modules build their routines from.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>

namespace sdk {

class EngineRoutinesUtility {
public:
    // Calls the action after `delay` seconds of real time, on a routine owned by the component
    // (it does not run if the component goes first).
    static engine::RoutineHandle StartRoutineWithDelay(engine::Component& component, float delay,
                                                       std::function<void()> action);
    // Waits `delay` seconds of real time, then calls the action.
    static engine::Routine CallMethodWithDelay(float delay, std::function<void()> action);
    // Ends once `time` seconds have passed in the foreground; each foreground frame gets the
    // foreground seconds since the previous such frame.
    static engine::Routine WaitWithoutBackgroundTime(float time, std::function<void(float)> onTick = {});
    // Waits while the condition holds and less than `timeout` seconds of real time passed.
    static engine::Routine WaitWhile(float timeout, std::function<bool()> condition,
                                     std::function<void()> onCompleted = {});
};

}  // namespace sdk
