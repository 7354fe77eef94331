/*
 * Coroutine waits on two clocks: the foreground wait adds up frame differences of the AppState
 * clock, the others run on real time. The delayed start wraps the plain delay coroutine and hands
 * it to the component. An empty callback is skipped.
 */
#include "sdk/core/utils/EngineRoutinesUtility.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/AppState.h"

namespace sdk {

engine::RoutineHandle EngineRoutinesUtility::StartRoutineWithDelay(engine::Component& component, float delay,
                                                                   std::function<void()> action) {
    return component.StartRoutine(CallMethodWithDelay(delay, std::move(action)));
}

engine::Routine EngineRoutinesUtility::CallMethodWithDelay(float delay, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime(delay);
    if (action) action();
}

engine::Routine EngineRoutinesUtility::WaitWithoutBackgroundTime(float time, std::function<void(float)> onTick) {
    double last = AppState::RealtimeSinceStartupWithoutBackground();
    double passed = 0.0;
    while (passed < time) {
        co_await engine::NextFrame();
        const double now = AppState::RealtimeSinceStartupWithoutBackground();
        const double delta = now - last;
        last = now;
        // A frame in which the foreground clock stood still neither counts nor ticks. The last
        // frame may overshoot: with time 1.0 and frames of 0.4 the wait ends at 1.2.
        if (delta <= 0.0) continue;
        passed += delta;
        if (onTick) onTick(static_cast<float>(delta));
    }
}

engine::Routine EngineRoutinesUtility::WaitWhile(float timeout, std::function<bool()> condition,
                                                 std::function<void()> onCompleted) {
    const double start = Quorlane::RealtimeSinceStartup();
    // An empty condition ends the wait at once. The completion runs after a timeout too, without
    // being told which it was.
    co_await engine::WaitUntil(
        [&] { return !(condition && condition()) || Quorlane::RealtimeSinceStartup() - start >= timeout; });
    if (onCompleted) onCompleted();
}

}  // namespace sdk
