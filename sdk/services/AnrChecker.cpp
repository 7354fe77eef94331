/*
 * Guards a process-wide slot for one watchdog and turns the JSON text its platform raises into
 * parsed records for subscribers. The constructor claims the slot, creates the platform through
 * the given factory and subscribes to its two text events; the destructor undoes this in reverse.
 * Most other calls forward to the platform and do nothing without one.
 */
#include "sdk/services/AnrChecker.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

#include <atomic>

namespace sdk {
namespace {
std::atomic<bool> g_active{false};
}  // namespace

bool AnrChecker::IsAnyActive() {
    return g_active.load();
}

AnrChecker::AnrChecker(const CheckerSettings& settings, const PlatformFactory& createPlatform) {
    bool expected = false;
    // Checking and claiming are one atomic step, so two threads constructing at once cannot both
    // win. The loser keeps _ownsProcessSlot false, and its destructor therefore leaves the
    // winner's slot alone.
    if (!g_active.compare_exchange_strong(expected, true)) {
        Quorlane::Logger().LogError(
            "[Anr Checker] One Anr Checker is already active. Please delete your existing initialization");
        return;
    }
    _ownsProcessSlot = true;
    _verbosity = settings.AnalyticsVerbosityLevel;
    try {
        if (createPlatform) _platform = createPlatform(settings);
    } catch (...) {
        // No object is made: the place is free for a later attempt.
        g_active.store(false);
        throw;
    }
    // A factory that yields null still leaves this object holding the slot until it is destroyed.
    if (!_platform) return;
    // Both handlers capture a raw this, which is why their ids are kept for removal in the
    // destructor.
    _possibleId = _platform->OnPossibleAnrDetected().Add([this](const std::string& text) { OnPossibleText(text); });
    _falseId = _platform->OnFalseAnrDetected().Add([this](const std::string& text) { OnFalseText(text); });
}

AnrChecker::~AnrChecker() {
    if (_platform) {
        // Checking stops before the handlers are removed, and the slot is freed last, once the
        // platform reference is gone.
        _platform->StopChecking();
        _platform->OnPossibleAnrDetected().Remove(_possibleId);
        _platform->OnFalseAnrDetected().Remove(_falseId);
        _platform.reset();
    }
    if (_ownsProcessSlot) g_active.store(false);
}

void AnrChecker::StartChecking() {
    if (_platform) _platform->StartChecking();
}

void AnrChecker::StopChecking() {
    if (_platform) _platform->StopChecking();
}

void AnrChecker::SetStackTraceMaxLinesNumber(int lines) {
    if (_platform) _platform->SetStackTraceMaxLinesNumber(lines);
}

void AnrChecker::SetLogAllThreads(bool logAllThreads) {
    if (_platform) _platform->SetLogAllThreads(logAllThreads);
}

void AnrChecker::GenerateTestAnr() {
    if (_platform) _platform->GenerateTestAnr();
}

// Feeds the text straight to both handlers, possible first and then false, so it works without a
// platform.
void AnrChecker::GenerateFalsePositiveEvents(const std::string& stackTrace) {
    OnPossibleText(stackTrace);
    OnFalseText(stackTrace);
}

std::shared_ptr<IAnrCheckerData> AnrChecker::WasAnrInPreviousSession() {
    if (!_platform) return nullptr;
    const std::string text = _platform->GetCashedStackTrace();
    // Empty text means no earlier report, which is not logged; text that fails to parse is logged
    // and also gives null.
    if (text.empty()) return nullptr;
    std::string error;
    auto data = AnrCheckerData::Parse(text, error);
    if (!data) {
        Quorlane::Logger().LogError(fmt::format("Error parsing received ANR: {0}", error));
        return nullptr;
    }
    return std::make_shared<AnrCheckerData>(std::move(*data));
}

void AnrChecker::OnPossibleText(const std::string& text) {
    Quorlane::Logger().LogInfo("[Anr Checker] PossibleAnrDetected. StackTrace: " + text);
    std::string error;
    auto data = AnrCheckerData::Parse(text, error);
    // Subscribers are not called for a report that cannot be parsed.
    if (!data) {
        Quorlane::Logger().LogError(fmt::format("Error parsing received ANR: {0}", error));
        return;
    }
    _onPossible.Invoke(*data);
}

void AnrChecker::OnFalseText(const std::string& text) {
    Quorlane::Logger().LogInfo("[Anr Checker] FalseAnrDetected. StackTrace: " + text);
    std::string error;
    auto data = AnrCheckerData::Parse(text, error);
    if (!data) {
        Quorlane::Logger().LogError(fmt::format("Error parsing received ANR: {0}", error));
        return;
    }
    _onFalse.Invoke(*data);
}

}  // namespace sdk
