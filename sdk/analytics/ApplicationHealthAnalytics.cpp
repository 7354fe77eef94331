/*
 * Turns low-memory notices and watchdog reports into analytics events. The event handler
 * subscribes to both sources, and its callbacks look up the health service, which passes each
 * event to the families the providers offer. Watchdog reports first cross to the main thread
 * through the dispatcher; low-memory notices and the previous-session check call the service
 * directly. The handler's destructor undoes the subscriptions.
 */
#include "sdk/analytics/ApplicationHealthAnalytics.h"

#include "sdk/services/IAnrChecker.h"

#include "sdk/core/locator/engine_type_names.h"

#include "engine/platform/LowMemory.h"
#include "engine/rx/MainThreadDispatcher.h"

namespace sdk {
namespace {

// Resolved at each use, so callbacks need not hold the service; callers check for null.
std::shared_ptr<IApplicationHealthAnalyticsService> HealthService() {
    return Quorlane::ServiceLocator().Resolve<IApplicationHealthAnalyticsService>();
}

// Called on the watchdog's thread: only the dispatcher's Post is touched there.
auto PostToMainThread(std::weak_ptr<engine::rx::MainThreadDispatcher> dispatcher, bool falseAlarm) {
    return [dispatcher = std::move(dispatcher), falseAlarm](const IAnrCheckerData& data) {
        // The weak pointer keeps the subscription from prolonging the dispatcher's life. Once the
        // dispatcher is gone, the report is dropped.
        auto target = dispatcher.lock();
        if (!target) return;
        // The map is built before posting, so the queued task does not refer to `data`. The task
        // captures no handler either and can run after the handler is destroyed.
        target->Post([map = ApplicationHealthAnalyticsEventHandler::CreateAnrData(data), falseAlarm] {
            auto service = HealthService();
            if (!service) return;
            if (falseAlarm)
                service->LogAnrFalsePositive(map);
            else
                service->LogAnrDetected(map);
        });
    };
}

}  // namespace

void ApplicationHealthAnalyticsService::LogLowMemoryEvent(const JsonObject& data) {
    // With no matching family the loop does nothing; the other methods of this service fan out the
    // same way.
    for (auto& f : CollectFamilies<IApplicationHealthAnalytics>()) f->LogLowMemoryEvent(data);
}
void ApplicationHealthAnalyticsService::SetAnrCheckerEventVerbosityLevel(AnrCheckerAnalyticsVerbosityLevel level) {
    for (auto& f : CollectFamilies<IApplicationHealthAnalytics>()) f->SetAnrCheckerEventVerbosityLevel(level);
}
void ApplicationHealthAnalyticsService::LogAnrDetected(const JsonObject& data) {
    for (auto& f : CollectFamilies<IApplicationHealthAnalytics>()) f->LogAnrDetected(data);
}
void ApplicationHealthAnalyticsService::LogAnrFalsePositive(const JsonObject& data) {
    for (auto& f : CollectFamilies<IApplicationHealthAnalytics>()) f->LogAnrFalsePositive(data);
}
void ApplicationHealthAnalyticsService::LogAnrPreviousSession(const JsonObject& data) {
    for (auto& f : CollectFamilies<IApplicationHealthAnalytics>()) f->LogAnrPreviousSession(data);
}

// Low memory is subscribed first, so the early returns below leave that part working when there is
// no watchdog.
ApplicationHealthAnalyticsEventHandler::ApplicationHealthAnalyticsEventHandler() {
    _lowMemory = engine::LowMemory::OnLowMemory().Subscribe([] {
        if (auto service = HealthService())
            service->LogLowMemoryEvent(
                JsonObject{{"time_since_startup", static_cast<float>(Quorlane::RealtimeSinceStartup())}});
    });
    auto& locator = Quorlane::ServiceLocator();
    if (!locator.IsBound<IAnrChecker>()) return;
    _anrChecker = locator.Resolve<IAnrChecker>();
    if (!_anrChecker) return;
    // The level is handed over before the subscriptions, so the families have it when the first
    // report arrives.
    if (auto service = HealthService()) service->SetAnrCheckerEventVerbosityLevel(_anrChecker->GetEventSettings());
    std::weak_ptr<engine::rx::MainThreadDispatcher> dispatcher = locator.Resolve<engine::rx::MainThreadDispatcher>();
    // The same function serves both events; only the flag differs, and it selects the log method.
    // The ids are kept for the destructor.
    _possibleId = _anrChecker->OnPossibleAnrDetected().Add(PostToMainThread(dispatcher, false));
    _falseId = _anrChecker->OnFalseAnrDetected().Add(PostToMainThread(dispatcher, true));
}

ApplicationHealthAnalyticsEventHandler::~ApplicationHealthAnalyticsEventHandler() {
    _lowMemory.Dispose();
    // The ids are assigned only when a watchdog was found, so without one there is nothing to
    // remove.
    if (!_anrChecker) return;
    _anrChecker->OnPossibleAnrDetected().Remove(_possibleId);
    _anrChecker->OnFalseAnrDetected().Remove(_falseId);
}

void ApplicationHealthAnalyticsEventHandler::CheckPreviousSession() {
    if (!_anrChecker) return;
    // An empty result means there is no earlier report, and no event is sent.
    auto previous = _anrChecker->WasAnrInPreviousSession();
    if (!previous) return;
    if (auto service = HealthService()) service->LogAnrPreviousSession(CreateAnrData(*previous));
}

// Static and free of handler state, so the watchdog callback can use it without a handler
// instance.
JsonObject ApplicationHealthAnalyticsEventHandler::CreateAnrData(const IAnrCheckerData& data) {
    return JsonObject{{"title", data.GetTitle()}, {"device", data.GetDevice()}, {"stack_trace", data.GetStackTrace()}};
}

}  // namespace sdk
