#pragma once
// The unresponsive-state watchdog as the SDK sees it. Its events are raised on the watchdog's
// own thread: subscribers must hand main-thread work over (the SDK's main-thread dispatcher).

#include "sdk/services/AnrCheckerData.h"
#include "sdk/services/AnrCheckerSettings.h"
#include "sdk/services/LockedEvent.h"

#include "sdk/core/locator/TypeInfo.h"

#include <memory>
#include <string>

namespace sdk {

class IAnrChecker {
public:
    using Handler = LockedEvent<const IAnrCheckerData&>;

    virtual ~IAnrChecker() = default;
    virtual Handler& OnPossibleAnrDetected() = 0;
    virtual Handler& OnFalseAnrDetected() = 0;
    virtual void StartChecking() = 0;
    virtual void StopChecking() = 0;
    // The previous run's report, parsed; null when there is none or it does not parse.
    virtual std::shared_ptr<IAnrCheckerData> WasAnrInPreviousSession() = 0;
    virtual void SetStackTraceMaxLinesNumber(int lines) = 0;
    virtual void SetLogAllThreads(bool logAllThreads) = 0;
    virtual AnrCheckerAnalyticsVerbosityLevel GetEventSettings() const = 0;
    virtual void GenerateTestAnr() = 0;
    virtual void SetEventSettings(AnrCheckerAnalyticsVerbosityLevel level) = 0;
    virtual void GenerateFalsePositiveEvents(const std::string& stackTrace) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAnrChecker);
