#pragma once
// The desktop stand-in for the publisher's native watchdog: the Android class's calls, in its
// argument order, over a thread of our own. The main loop beats every frame (Beat); the watchdog
// thread wakes every check interval on the monotonic clock, and when no beat came for the check
// timeout it reports the main thread's stack; the next beat turns that into a false alarm.
//
// The stack is taken by a signal sent to the main thread, whose handler only copies `backtrace`
// addresses into a preallocated buffer; the watchdog thread names them (dladdr) and writes the
// report. The last report is kept in a file of the data folder (written atomically) until a
// false alarm or a clean stop removes it; a run that died leaves it for the next start, which
// hands it out once through GetCashedStackTrace. Auto killing and auto restart are accepted and
// not acted on.

#include "sdk/services/IAnrCheckerPlatform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>

namespace sdk {

struct AnrCheckerDesktopHost {
    // Where the report is kept; empty: nowhere (no previous-run report).
    std::filesystem::path dataFolder;
    // The monotonic clock by default; tests pass a fake one.
    std::function<std::chrono::steady_clock::time_point()> now;
    // False: no thread is started, the owner calls CheckNow (tests).
    bool runThread = true;
};

class AnrCheckerDesktop final : public IAnrCheckerPlatform {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Callback = std::function<void(const std::string&)>;

    using Host = AnrCheckerDesktopHost;

    static constexpr const char* ReportFileName = "anr_report.json";

    AnrCheckerDesktop(int checkInterval, int checkTimeout, int healthCheckTimeout, int logLevel, bool autoKilling,
                      bool autoRestart, bool logAllThreads, int maxStackLines, Callback onPossibleAnr,
                      Callback onFalseAnr, Host host = {});
    // Stops and joins the thread.
    ~AnrCheckerDesktop() override;
    AnrCheckerDesktop(const AnrCheckerDesktop&) = delete;
    AnrCheckerDesktop& operator=(const AnrCheckerDesktop&) = delete;

    // The Android class's calls. The context is the main thread: the one that calls setContext.
    void setContext();
    void start();
    // A clean stop: the thread is joined and the kept report removed.
    void stop();
    // The next check reports the main thread as it is, without freezing it.
    void generateTestAnr();
    std::string getCashedStackTrace() const { return _previousReport; }
    void setStackTraceMaxLinesNumber(int lines);
    void setLogAllThreads(bool logAllThreads);

    // --- IAnrCheckerPlatform
    void StartChecking() override { start(); }
    void StopChecking() override { stop(); }
    void GenerateTestAnr() override { generateTestAnr(); }
    std::string GetCashedStackTrace() override { return getCashedStackTrace(); }
    void SetStackTraceMaxLinesNumber(int lines) override { setStackTraceMaxLinesNumber(lines); }
    void SetLogAllThreads(bool logAllThreads) override { setLogAllThreads(logAllThreads); }
    LockedEvent<const std::string&>& OnPossibleAnrDetected() override { return _onPossible; }
    LockedEvent<const std::string&>& OnFalseAnrDetected() override { return _onFalse; }

    // --- Main loop, every frame (cheap: one atomic store)
    void Beat();

    // --- One watchdog step (the thread's loop body). Must not run on the main thread.
    void CheckNow();

    bool IsRunning() const { return _thread.joinable(); }
    int MaxStackLines() const { return _maxStackLines.load(); }
    int CheckIntervalMs() const { return _checkInterval; }
    int CheckTimeoutMs() const { return _checkTimeout; }
    int HealthCheckTimeoutMs() const { return _healthCheckTimeout; }
    int LogLevel() const { return _logLevel; }
    bool AutoKilling() const { return _autoKilling; }
    bool AutoRestart() const { return _autoRestart; }
    bool LogAllThreads() const { return _logAllThreads.load(); }

private:
    std::chrono::steady_clock::time_point Now() const;
    void Run();
    std::string BuildReport(const char* title);
    void Log(const std::string& text) const;
    bool WriteReport(const std::string& report) const;
    void RemoveReport() const;

    int _checkInterval;
    int _checkTimeout;
    int _healthCheckTimeout;
    int _logLevel;
    bool _autoKilling;
    bool _autoRestart;
    std::atomic<bool> _logAllThreads;
    std::atomic<int> _maxStackLines;
    Host _host;
    std::string _previousReport;

    pthread_t _mainThread{};
    bool _hasMainThread = false;
    std::atomic<std::chrono::steady_clock::rep> _lastBeat;
    std::atomic<bool> _testRequested{false};

    // The watchdog thread's own state.
    bool _reported = false;
    std::chrono::steady_clock::rep _reportedBeat = 0;
    std::string _lastReport;

    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopRequested = false;
    std::thread _thread;

    LockedEvent<const std::string&> _onPossible;
    LockedEvent<const std::string&> _onFalse;
};

}  // namespace sdk
