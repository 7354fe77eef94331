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
bool g_installed = false;

extern "C" void OnSignal(int signal) {
    g_caughtSignal.store(signal, std::memory_order_relaxed);
}

}  // namespace

AppEvents::AppEvents() = default;

void AppEvents::RequestQuit(EQuitReason reason) {
    if (reason == EQuitReason::None || IsQuitRequested()) return;
    _quitReason = reason;
    _quit.OnNext(reason);
}

void AppEvents::PollSignals() {
    const int signal = g_caughtSignal.exchange(0, std::memory_order_relaxed);
    if (signal == 0) return;
    Log::Debug("Caught {}", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    RequestQuit(signal == SIGTERM ? EQuitReason::Terminate : EQuitReason::Interrupt);
}

void AppEvents::InstallSignalHandlers() {
    if (g_installed) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
    g_installed = true;
}

void AppEvents::RemoveSignalHandlers() {
    if (!g_installed) return;
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_installed = false;
    g_caughtSignal.store(0);
}

}  // namespace engine
