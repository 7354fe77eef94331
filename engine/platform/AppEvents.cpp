/*
 * Turns process signals into a quit request made on the thread that calls PollSignals. The handler
 * stores just the signal number in a global atomic; PollSignals takes it out and hands a matching
 * reason to RequestQuit, which publishes the first one. The handler state is global, so installing
 * and removing affect the whole process, not one AppEvents object.
 */
#include "engine/platform/AppEvents.h"

#include "engine/core/Log.h"

#include <atomic>
#include <csignal>

namespace engine {

namespace {

// Written from the signal handler, so it must be lock-free.
std::atomic<int> g_caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction g_previousInt;
struct sigaction g_previousTerm;
struct sigaction g_previousHup;
bool g_installed = false;

extern "C" void OnSignal(int signal) {
    g_caughtSignal.store(signal, std::memory_order_relaxed);
}

}  // namespace

AppEvents::AppEvents() = default;

void AppEvents::RequestQuit(EQuitReason reason) {
    if (reason == EQuitReason::None || IsQuitRequested()) return;
    // Stored before publishing, so a subscriber that calls RequestQuit again is stopped by the
    // check above.
    _quitReason = reason;
    _quit.OnNext(reason);
}

void AppEvents::PollSignals() {
    // Reading and clearing in one step loses no signal that lands in between; of several caught
    // between two polls, the last one counts.
    const int signal = g_caughtSignal.exchange(0, std::memory_order_relaxed);
    if (signal == 0) return;
    switch (signal) {
        case SIGTERM:
            Log::Debug("Caught SIGTERM");
            RequestQuit(EQuitReason::Terminate);
            break;
        case SIGHUP:
            Log::Debug("Caught SIGHUP");
            RequestQuit(EQuitReason::Hangup);
            break;
        default:
            Log::Debug("Caught SIGINT");
            RequestQuit(EQuitReason::Interrupt);
            break;
    }
}

void AppEvents::InstallSignalHandlers() {
    // A second install would save OnSignal as the previous handler and lose the real one.
    if (g_installed) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGHUP, &action, &g_previousHup);
    g_installed = true;
}

void AppEvents::RemoveSignalHandlers() {
    if (!g_installed) return;
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGHUP, &g_previousHup, nullptr);
    g_installed = false;
    g_caughtSignal.store(0);
}

}  // namespace engine
