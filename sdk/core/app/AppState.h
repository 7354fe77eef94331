#pragma once
// Tracks how long the application spent in the background, so SDK waits can count foreground
// time only. Off the device the background is the engine's pause (from the events dispatcher).

#include "sdk/core/utils/Event.h"

namespace sdk {

class IEngineEventsDispatcher;

class AppState {
public:
    // Once per SDK object; disposes itself when the dispatcher's object goes.
    static void Initialize(IEngineEventsDispatcher& dispatcher);
    static void Dispose();

    static Event<>& OnForeground();
    static Event<>& OnBackground();

    // Engine real time since start minus the accumulated background time.
    static double RealtimeSinceStartupWithoutBackground();
    static double BackgroundTime();
    static bool IsInitialized();

    // The dispatcher's pause changes land here.
    static void SetBackground(bool background);
};

}  // namespace sdk
