/*
 * Gathers the answers of a group of services into one result. Initialize queues the services, then
 * subscribes to each and starts it; the answers arrive in OnServiceInitialized, which updates the
 * available list, takes the service off the queue and announces the result when the queue is
 * empty. Answers that come after the announcement still change the available list, but do not
 * announce again.
 */
#include "sdk/core/startup/ServicesInitializer.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>
#include <algorithm>

namespace sdk {

// The handlers capture `this`, so they must be removed before the object goes away; the stored
// pointers keep the services alive until then.
ServicesInitializer::~ServicesInitializer() {
    for (auto& [service, id] : _subscriptions) service->OnServiceInitialized().Remove(id);
}

engine::Routine ServicesInitializer::Initialize(std::vector<std::shared_ptr<IInitializable>> services,
                                                bool isTrackingEnabled) {
    // An empty group gets no answers that could trigger the report, so it is made here.
    if (services.empty()) {
        BeforeInitializationCallback(InitializationStatus::None);
        _isInitialized = true;
        _onInitialized.Invoke(InitializationStatus::None);
        co_return;
    }
    std::vector<std::shared_ptr<IInitializable>> ordered;
    for (auto& service : services) {
        if (!service) continue;
        if (std::find(_servicesInProgress.begin(), _servicesInProgress.end(), service) != _servicesInProgress.end())
            continue;
        // The whole group is queued before any service starts. Otherwise a first service that
        // answers inside its own Initialize would empty the queue and report the group too early.
        _servicesInProgress.push_back(service);
        ordered.push_back(service);
    }
    // Equal priorities fall back to the service name, which makes the order independent of
    // registration.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a->Priority() != b->Priority()) return a->Priority() > b->Priority();
        return a->ServiceName() < b->ServiceName();
    });
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        auto& service = ordered[i];
        // Subscribed before the start, so an answer given from within Initialize is not missed.
        const auto id = service->OnServiceInitialized().Add(
            [this](IInitializable& s, InitializationStatus status) { OnServiceInitialized(s, status); });
        _subscriptions.emplace_back(service, id);
        service->Initialize(isTrackingEnabled);
        if (i + 1 < ordered.size()) co_await engine::NextFrame();
    }
}

void ServicesInitializer::OnServiceInitialized(IInitializable& service, InitializationStatus status) {
    auto same = [&](const std::shared_ptr<IInitializable>& s) { return s.get() == &service; };
    auto inProgress = std::find_if(_servicesInProgress.begin(), _servicesInProgress.end(), same);
    // The event passes only a reference, so the owning pointer is looked up; a service answering
    // again after it left the queue is found among the subscriptions.
    std::shared_ptr<IInitializable> owned;
    if (inProgress != _servicesInProgress.end())
        owned = *inProgress;
    else {
        for (auto& [s, id] : _subscriptions)
            if (s.get() == &service) owned = s;
    }

    if (status == InitializationStatus::Success) {
        if (owned && std::none_of(_availableServices.begin(), _availableServices.end(), same)) {
            _availableServices.push_back(owned);
            OnAvailableServicesChanged();
        }
    } else if (status == InitializationStatus::Failed) {
        _anyFailed = true;
        Quorlane::Logger().LogError(
            fmt::format("Service {} initialized with status {}", service.ServiceName(), engine::EnumName(status)));
        // A service may fail after an earlier success, and then has to leave the available list.
        auto available = std::find_if(_availableServices.begin(), _availableServices.end(), same);
        if (available != _availableServices.end()) {
            _availableServices.erase(available);
            OnAvailableServicesChanged();
        }
    }

    if (inProgress != _servicesInProgress.end()) _servicesInProgress.erase(inProgress);
    if (_servicesInProgress.empty() && !_isInitialized) {
        const auto result = _anyFailed ? InitializationStatus::Failed : InitializationStatus::Success;
        BeforeInitializationCallback(result);
        // Set between the two notifications: the Before callback still sees an uninitialized
        // group, while event handlers see an initialized one.
        _isInitialized = true;
        _onInitialized.Invoke(result);
        AfterInitializationCallback(result);
    }
}

}  // namespace sdk
