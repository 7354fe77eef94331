#pragma once
// The native watchdog as the facade drives it: it watches the main thread and raises the text of
// each report, on its own thread.

#include "sdk/services/LockedEvent.h"

#include <string>

namespace sdk {

class IAnrCheckerPlatform {
public:
    virtual ~IAnrCheckerPlatform() = default;
    virtual void StartChecking() = 0;
    virtual void StopChecking() = 0;
    virtual void GenerateTestAnr() = 0;
    // The previous run's report, or empty.
    virtual std::string GetCashedStackTrace() = 0;
    virtual void SetStackTraceMaxLinesNumber(int lines) = 0;
    virtual void SetLogAllThreads(bool logAllThreads) = 0;

    virtual LockedEvent<const std::string&>& OnPossibleAnrDetected() = 0;
    virtual LockedEvent<const std::string&>& OnFalseAnrDetected() = 0;
};

}  // namespace sdk
