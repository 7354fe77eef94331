#pragma once
// The watchdog facade: parses each report its platform bridge raises and raises it as a record.
// One per process: a second logs an error and has no bridge (its operations do nothing).

#include "sdk/services/IAnrChecker.h"
#include "sdk/services/IAnrCheckerPlatform.h"

#include <functional>
#include <memory>

namespace sdk {

class AnrChecker final : public IAnrChecker {
public:
    using PlatformFactory = std::function<std::shared_ptr<IAnrCheckerPlatform>(const CheckerSettings&)>;

    AnrChecker(const CheckerSettings& settings, const PlatformFactory& createPlatform);
    // Stops the bridge (its thread is joined) and frees the process's one place.
    ~AnrChecker() override;
    AnrChecker(const AnrChecker&) = delete;
    AnrChecker& operator=(const AnrChecker&) = delete;

    static bool IsAnyActive();

    Handler& OnPossibleAnrDetected() override { return _onPossible; }
    Handler& OnFalseAnrDetected() override { return _onFalse; }
    void StartChecking() override;
    void StopChecking() override;
    std::shared_ptr<IAnrCheckerData> WasAnrInPreviousSession() override;
    void SetStackTraceMaxLinesNumber(int lines) override;
    void SetLogAllThreads(bool logAllThreads) override;
    AnrCheckerAnalyticsVerbosityLevel GetEventSettings() const override { return _verbosity; }
    void GenerateTestAnr() override;
    void SetEventSettings(AnrCheckerAnalyticsVerbosityLevel level) override { _verbosity = level; }
    void GenerateFalsePositiveEvents(const std::string& stackTrace) override;

    bool HasPlatform() const { return _platform != nullptr; }
    IAnrCheckerPlatform* Platform() const { return _platform.get(); }

private:
    void OnPossibleText(const std::string& text);
    void OnFalseText(const std::string& text);

    std::shared_ptr<IAnrCheckerPlatform> _platform;
    AnrCheckerAnalyticsVerbosityLevel _verbosity = AnrCheckerConstants::DefaultAnalyticsVerbosityLevel;
    bool _ownsProcessSlot = false;
    LockedEvent<const std::string&>::Id _possibleId = 0;
    LockedEvent<const std::string&>::Id _falseId = 0;
    Handler _onPossible;
    Handler _onFalse;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AnrChecker, sdk::IAnrChecker);
