#pragma once
// Low-memory and watchdog reports. The watchdog raises its reports on its own thread: the handler
// builds the event map there and posts the report to the SDK's main-thread dispatcher, so the
// pipeline only ever runs on the main thread.

#include "sdk/analytics/AnalyticsFamily.h"

#include "sdk/services/AnrCheckerSettings.h"
#include "sdk/services/LockedEvent.h"

#include "engine/rx/Disposable.h"

#include <memory>

namespace engine::rx {
class MainThreadDispatcher;
}

namespace sdk {

class IAnrChecker;
class IAnrCheckerData;

class IApplicationHealthAnalytics {
public:
    virtual ~IApplicationHealthAnalytics() = default;
    virtual void LogLowMemoryEvent(const JsonObject& data) = 0;
    virtual void SetAnrCheckerEventVerbosityLevel(AnrCheckerAnalyticsVerbosityLevel level) = 0;
    virtual void LogAnrDetected(const JsonObject& data) = 0;
    virtual void LogAnrFalsePositive(const JsonObject& data) = 0;
    virtual void LogAnrPreviousSession(const JsonObject& data) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IApplicationHealthAnalytics);

namespace sdk {

class IApplicationHealthAnalyticsService : public IApplicationHealthAnalytics {};

class ApplicationHealthAnalyticsService final : public IApplicationHealthAnalyticsService {
public:
    void LogLowMemoryEvent(const JsonObject& data) override;
    void SetAnrCheckerEventVerbosityLevel(AnrCheckerAnalyticsVerbosityLevel level) override;
    void LogAnrDetected(const JsonObject& data) override;
    void LogAnrFalsePositive(const JsonObject& data) override;
    void LogAnrPreviousSession(const JsonObject& data) override;
};

class AbstractApplicationHealthAnalytics : public IApplicationHealthAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void LogLowMemoryEvent(const JsonObject& data) override {
        Send("low_memory_detected", MakeProperties(data), nullptr);
    }
    void SetAnrCheckerEventVerbosityLevel(AnrCheckerAnalyticsVerbosityLevel level) override { _verbosity = level; }
    void LogAnrDetected(const JsonObject& data) override { Send("anr_detected", MakeProperties(data), nullptr); }
    void LogAnrFalsePositive(const JsonObject& data) override {
        Send("anr_false_positive_detected", MakeProperties(data), nullptr);
    }
    void LogAnrPreviousSession(const JsonObject& data) override {
        Send("anr_previous_session_error", MakeProperties(data), nullptr);
    }

protected:
    AnrCheckerAnalyticsVerbosityLevel Verbosity() const { return _verbosity; }

private:
    AnrCheckerAnalyticsVerbosityLevel _verbosity = AnrCheckerAnalyticsVerbosityLevel::Minimal;
};

// Bound once by the analytics module. Without a watchdog it subscribes to the low-memory
// notification only.
class ApplicationHealthAnalyticsEventHandler {
public:
    ApplicationHealthAnalyticsEventHandler();
    ~ApplicationHealthAnalyticsEventHandler();
    ApplicationHealthAnalyticsEventHandler(const ApplicationHealthAnalyticsEventHandler&) = delete;
    ApplicationHealthAnalyticsEventHandler& operator=(const ApplicationHealthAnalyticsEventHandler&) = delete;

    // The previous run's watchdog report, if any, as "anr_previous_session_error".
    void CheckPreviousSession();

    // "title", "device", "stack_trace".
    static JsonObject CreateAnrData(const IAnrCheckerData& data);

private:
    std::shared_ptr<IAnrChecker> _anrChecker;
    LockedEvent<const IAnrCheckerData&>::Id _possibleId = 0;
    LockedEvent<const IAnrCheckerData&>::Id _falseId = 0;
    engine::rx::Disposable _lowMemory;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IApplicationHealthAnalyticsService);
QUORLANE_TYPE(sdk::ApplicationHealthAnalyticsService, sdk::IApplicationHealthAnalyticsService);
QUORLANE_TYPE(sdk::ApplicationHealthAnalyticsEventHandler);
