#pragma once
// The application's focus, pause and quit, as the game sees them. The window layer feeds focus,
// minimise and close; SIGINT/SIGTERM only set a flag in their handler, and the frame's first
// stage (PollSignals) turns that into the same clean quit request a window close makes, so the
// game saves its profile and the main loop ends normally.

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace engine {

enum class EQuitReason {
    None = 0,
    Requested = 1,     // the game or a frame limit asked
    WindowClosed = 2,  // the window's close button
    Interrupt = 3,     // SIGINT
    Terminate = 4,     // SIGTERM
    Hangup = 5,        // SIGHUP (the terminal went away)
};

class AppEvents {
public:
    AppEvents();

    // Fed by the window layer (and tests). Focus starts true, pause false.
    void SetFocused(bool focused) { _focused.SetValue(focused); }
    void SetPaused(bool paused) { _paused.SetValue(paused); }
    // The first request wins and is reported once; later ones are ignored.
    void RequestQuit(EQuitReason reason);

    // Stage 1 of the frame: a signal caught since the last call becomes a quit request.
    void PollSignals();

    const rx::ReadOnlyReactiveProperty<bool>& Focused() const { return _focused; }
    const rx::ReadOnlyReactiveProperty<bool>& Paused() const { return _paused; }
    const rx::Observable<EQuitReason>& OnQuitRequested() const { return _quit; }
    bool IsQuitRequested() const { return _quitReason != EQuitReason::None; }
    EQuitReason QuitReason() const { return _quitReason; }

    // Process-wide: SIGINT and SIGTERM set a flag that PollSignals reads. Safe to call twice.
    static void InstallSignalHandlers();
    // Puts the previous handlers back (tests).
    static void RemoveSignalHandlers();

private:
    rx::ReactiveProperty<bool> _focused{true};
    rx::ReactiveProperty<bool> _paused{false};
    rx::Subject<EQuitReason> _quit;
    EQuitReason _quitReason = EQuitReason::None;
};

}  // namespace engine
