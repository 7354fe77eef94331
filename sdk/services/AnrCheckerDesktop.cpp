/*
 * Detects a stalled main thread by comparing the time of its last beat with a timeout, and reports
 * its stack as JSON. A watchdog thread runs CheckNow at each interval; on a stall it signals the
 * main thread, waits for the handler to fill a shared buffer, names the addresses, stores the
 * report and raises the possible event. A later beat removes the file and raises the false event
 * with the same report. The main thread must be set before the capture, which start() ensures.
 */
#include "sdk/services/AnrCheckerDesktop.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/utsname.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace sdk {
namespace {

constexpr int CaptureSignal = SIGUSR2;
constexpr int MaxFrames = 64;
// The handler's own frame and the kernel's signal trampoline.
constexpr int HandlerFrames = 2;

// Written by the signal handler only: fixed storage, no allocation, no locks.
struct StackCapture {
    void* frames[MaxFrames];
    std::atomic<int> count{0};
    std::atomic<bool> done{false};
};
StackCapture g_capture;
// One capture at a time across watchdogs.
std::mutex g_captureMutex;

// The signal can land between a failed call and its errno check on the main thread, so errno is
// put back before returning.
void OnCaptureSignal(int) {
    const int saved = errno;
    g_capture.count.store(backtrace(g_capture.frames, MaxFrames), std::memory_order_relaxed);
    // The release store comes last and pairs with the acquire load in BuildReport: a reader that
    // sees done also sees the frames and their count.
    g_capture.done.store(true, std::memory_order_release);
    errno = saved;
}

void InstallCaptureHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        // backtrace loads its unwinder on first use: do that here, not inside the handler.
        void* warm[1];
        backtrace(warm, 1);
        struct sigaction action {};
        action.sa_handler = OnCaptureSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets many system calls interrupted on the main thread resume instead of
        // failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(CaptureSignal, &action, nullptr);
    });
}

std::string DeviceText() {
    utsname name{};
    if (uname(&name) != 0) return "desktop";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string Demangle(const char* symbol) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    // A plain C name is not a mangled one, so the status is nonzero and the symbol is returned as
    // it is. The demangled buffer comes from malloc and must be freed; free accepts null.
    std::string out = status == 0 && demangled ? demangled : symbol;
    std::free(demangled);
    return out;
}

}  // namespace

AnrCheckerDesktop::AnrCheckerDesktop(int checkInterval, int checkTimeout, int healthCheckTimeout, int logLevel,
                                     bool autoKilling, bool autoRestart, bool logAllThreads, int maxStackLines,
                                     Callback onPossibleAnr, Callback onFalseAnr, Host host)
    : _checkInterval(std::max(checkInterval, 1)),
      _checkTimeout(std::max(checkTimeout, 1)),
      _healthCheckTimeout(std::max(healthCheckTimeout, 1)),
      _logLevel(logLevel),
      _autoKilling(autoKilling),
      _autoRestart(autoRestart),
      _logAllThreads(logAllThreads),
      _maxStackLines(maxStackLines),
      _host(std::move(host)),
      _lastBeat(0) {
    if (onPossibleAnr) _onPossible.Add(std::move(onPossibleAnr));
    if (onFalseAnr) _onFalse.Add(std::move(onFalseAnr));
    // Silence is counted from construction, not from the zero in the initializer list.
    _lastBeat.store(Now().time_since_epoch().count());
    // The previous run's report is taken once: a later run does not see it again.
    if (!_host.dataFolder.empty()) {
        engine::DataFolder folder;
        std::string error;
        if (folder.Open(_host.dataFolder, error) && folder.Exists(ReportFileName)) {
            // A failed read may leave partial text, so it is cleared; the file is removed in
            // either case.
            if (!folder.ReadText(ReportFileName, _previousReport, error)) _previousReport.clear();
            folder.Remove(ReportFileName, error);
        }
    }
}

AnrCheckerDesktop::~AnrCheckerDesktop() {
    stop();
}

std::chrono::steady_clock::time_point AnrCheckerDesktop::Now() const {
    return _host.now ? _host.now() : std::chrono::steady_clock::now();
}

void AnrCheckerDesktop::Log(const std::string& text) const {
    if (_logLevel == 0) engine::Log::Info("[AnrCheckerDesktop] {}", text);
}

void AnrCheckerDesktop::setContext() {
    _mainThread = pthread_self();
    _hasMainThread = true;
}

void AnrCheckerDesktop::start() {
    // Without an earlier setContext, the thread that calls start() becomes the watched one.
    if (!_hasMainThread) setContext();
    InstallCaptureHandler();
    // A fresh beat keeps the time between construction and start from counting as silence.
    Beat();
    // The handler is already installed at this point, so an owner that calls CheckNow itself can
    // still capture stacks. A second start while running only renews the beat.
    if (!_host.runThread || _thread.joinable()) return;
    {
        std::lock_guard lock(_mutex);
        _stopRequested = false;
    }
    _thread = std::thread([this] { Run(); });
    Log("started");
}

void AnrCheckerDesktop::stop() {
    if (_thread.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stopRequested = true;
        }
        _wake.notify_all();
        // The lock is released before joining because Run needs the mutex to see the flag and
        // leave. Do not call stop() from the watchdog thread, for instance in an event handler: a
        // thread cannot join itself.
        _thread.join();
        Log("stopped");
    }
    // Runs after the join, so the thread cannot write the file again, and also when no thread was
    // started.
    RemoveReport();
}

void AnrCheckerDesktop::generateTestAnr() {
    _testRequested.store(true);
}

void AnrCheckerDesktop::setStackTraceMaxLinesNumber(int lines) {
    _maxStackLines.store(lines);
}

void AnrCheckerDesktop::setLogAllThreads(bool logAllThreads) {
    _logAllThreads.store(logAllThreads);
}

void AnrCheckerDesktop::Beat() {
    _lastBeat.store(Now().time_since_epoch().count(), std::memory_order_relaxed);
}

void AnrCheckerDesktop::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopRequested) {
        // The predicate ignores spurious wakeups and ends the wait early when a stop is requested.
        _wake.wait_for(lock, std::chrono::milliseconds(_checkInterval), [this] { return _stopRequested; });
        if (_stopRequested) break;
        // The check runs unlocked, so stop() can set its flag during a slow capture.
        lock.unlock();
        CheckNow();
        lock.lock();
    }
}

void AnrCheckerDesktop::CheckNow() {
    const auto lastBeat = _lastBeat.load(std::memory_order_relaxed);
    if (_reported) {
        // The same beat means the stall goes on, so one stall gives one report however many checks
        // pass.
        if (lastBeat == _reportedBeat) return;
        _reported = false;
        RemoveReport();
        Log("the main thread answers again");
        _onFalse.Invoke(_lastReport);
        return;
    }
    // Reading the request also clears it. A request made during a reported stall stays pending,
    // because the branch above returns first.
    const bool test = _testRequested.exchange(false);
    const auto silent = Now().time_since_epoch().count() - lastBeat;
    // Beats are stored as raw steady_clock ticks, so the timeout is converted to that unit: with
    // nanosecond ticks, 5000 ms becomes 5,000,000,000.
    const auto timeout =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::milliseconds(_checkTimeout))
            .count();
    if (!test && silent < timeout) return;

    _lastReport = BuildReport(test ? "Test ANR" : "Application Not Responding");
    _reported = true;
    // This is the beat read at the start of the check, so one that arrives while the report is
    // built counts as an answer next time.
    _reportedBeat = lastBeat;
    // Written before the event is raised, so the file does not depend on the handlers finishing.
    WriteReport(_lastReport);
    Log("the main thread does not answer");
    _onPossible.Invoke(_lastReport);
}

std::string AnrCheckerDesktop::BuildReport(const char* title) {
    nlohmann::json stack = nlohmann::json::array();
    int count = 0;
    void* frames[MaxFrames];
    if (_hasMainThread) {
        std::lock_guard lock(g_captureMutex);
        // Clears the previous capture's flag; otherwise the wait below would end at once with old
        // frames.
        g_capture.done.store(false);
        if (pthread_kill(_mainThread, CaptureSignal) == 0) {
            // Real time, whatever clock watches the beat: this only bounds the handler's run.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(_healthCheckTimeout);
            // Polls because a signal handler may not lock a mutex or notify a condition variable.
            // If the deadline passes, count stays 0 and the report goes out with an empty stack.
            while (!g_capture.done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (g_capture.done.load(std::memory_order_acquire)) {
                count = g_capture.count.load(std::memory_order_relaxed);
                // The copy lets the slower naming below run after the capture lock is released.
                std::copy(g_capture.frames, g_capture.frames + count, frames);
            }
        }
    }
    const int maxLines = std::max(_maxStackLines.load(), 0);
    int written = 0;
    // With 10 captured frames and a limit of 5, frames 2 to 6 are written; a negative limit writes
    // none.
    for (int i = HandlerFrames; i < count && written < maxLines; ++i, ++written) {
        Dl_info info{};
        nlohmann::json frame;
        if (dladdr(frames[i], &info) != 0) {
            // dladdr can find the module without finding a symbol, hence the separate null checks.
            // It gives no line numbers, so line is 0.
            frame["func"] = info.dli_sname ? Demangle(info.dli_sname) : "??";
            frame["file"] = info.dli_fname ? info.dli_fname : "";
        } else {
            frame["func"] = "??";
            frame["file"] = "";
        }
        frame["line"] = 0;
        stack.push_back(std::move(frame));
    }
    // These keys must match the ones AnrCheckerData::Parse reads.
    nlohmann::json thread{{"name", "main"}, {"state", "unresponsive"}, {"supervised", true}, {"stack", stack}};
    nlohmann::json report{
        {"title", title}, {"device", DeviceText()}, {"name", "main"}, {"callstacks", nlohmann::json::array({thread})}};
    return report.dump();
}

bool AnrCheckerDesktop::WriteReport(const std::string& report) const {
    if (_host.dataFolder.empty()) return false;
    engine::DataFolder folder;
    std::string error;
    if (!folder.Open(_host.dataFolder, error) || !folder.WriteText(ReportFileName, report, error)) {
        engine::Log::Warning("[AnrCheckerDesktop] the report is not kept: {}", error);
        return false;
    }
    return true;
}

void AnrCheckerDesktop::RemoveReport() const {
    if (_host.dataFolder.empty()) return;
    // The error_code overload keeps a missing file or a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove(_host.dataFolder / ReportFileName, ec);
}

}  // namespace sdk
