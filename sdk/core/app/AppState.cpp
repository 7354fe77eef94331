/*
 * Keeps a clock that stands still while the application is in the background. The dispatcher's
 * pause changes reach SetBackground, which stamps the moment of leaving and, on return, adds the
 * gap to a running total that the clock subtracts. All of it lives in one function-local static,
 * so Initialize must run before pauses are counted.
 */
#include "sdk/core/app/AppState.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IEngineEventsDispatcher.h"

#include <optional>

namespace sdk {
namespace {
struct State {
    bool initialized = false;
    std::optional<double> wentToBackgroundAt;
    double backgroundTime = 0.0;
    IEngineEventsDispatcher* dispatcher = nullptr;
    Event<bool>::Id pauseId = 0;
    Event<>::Id destroyId = 0;
    Event<> onForeground;
    Event<> onBackground;
};
State& GetState() {
    static State state;
    return state;
}
}  // namespace

void AppState::Initialize(IEngineEventsDispatcher& dispatcher) {
    State& s = GetState();
    if (s.initialized) return;
    s.initialized = true;
    s.backgroundTime = 0.0;
    s.wentToBackgroundAt.reset();
    // Borrowed, not owned: Dispose unsubscribes through this pointer, so it has to run while the
    // dispatcher still exists.
    s.dispatcher = &dispatcher;
    s.pauseId = dispatcher.OnPause().Add([](bool paused) { SetBackground(paused); });
    s.destroyId = dispatcher.OnDispatcherDestroy().Add([] { Dispose(); });
}

void AppState::Dispose() {
    State& s = GetState();
    if (s.dispatcher != nullptr) {
        s.dispatcher->OnPause().Remove(s.pauseId);
        s.dispatcher->OnDispatcherDestroy().Remove(s.destroyId);
    }
    s.dispatcher = nullptr;
    s.initialized = false;
}

Event<>& AppState::OnForeground() {
    return GetState().onForeground;
}
Event<>& AppState::OnBackground() {
    return GetState().onBackground;
}
bool AppState::IsInitialized() {
    return GetState().initialized;
}
double AppState::BackgroundTime() {
    return GetState().backgroundTime;
}

// Left at 10 s and back at 25 s: the clock reads 10 throughout the pause, 25 - 15 = 10 on return,
// and 15 at 30 s.
double AppState::RealtimeSinceStartupWithoutBackground() {
    const State& s = GetState();
    // Frames may still run while in the background off the device; the clock stands still then.
    const double now = s.wentToBackgroundAt ? *s.wentToBackgroundAt : Quorlane::RealtimeSinceStartup();
    return now - s.backgroundTime;
}

void AppState::SetBackground(bool background) {
    State& s = GetState();
    if (background) {
        // A repeated pause must not move the stamp, or the time already spent away would be lost.
        if (s.wentToBackgroundAt) return;
        Quorlane::Logger().LogInfo("AppStateListener: App state: Background");
        s.wentToBackgroundAt = Quorlane::RealtimeSinceStartup();
        s.onBackground.Invoke();
    } else {
        if (!s.wentToBackgroundAt) return;
        Quorlane::Logger().LogInfo("AppStateListener: App state: Foreground");
        s.backgroundTime += Quorlane::RealtimeSinceStartup() - *s.wentToBackgroundAt;
        // Cleared before the event, so foreground handlers already read a running clock and the
        // new total.
        s.wentToBackgroundAt.reset();
        s.onForeground.Invoke();
    }
}

}  // namespace sdk
