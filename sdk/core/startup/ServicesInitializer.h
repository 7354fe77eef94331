#pragma once
// Starts a group of a module's services one per frame, highest priority first, and reports once
// every one has answered: Failed when any failed, else Success (None at once for an empty group).
// It does not wait for the answers itself; a service that never answers keeps it uninitialized.

#include "sdk/core/startup/IInitializable.h"
#include "sdk/core/utils/Event.h"

#include "engine/core/Routine.h"

#include <memory>
#include <utility>
#include <vector>

namespace sdk {

class ServicesInitializer {
public:
    ServicesInitializer() = default;
    virtual ~ServicesInitializer();
    ServicesInitializer(const ServicesInitializer&) = delete;
    ServicesInitializer& operator=(const ServicesInitializer&) = delete;

    engine::Routine Initialize(std::vector<std::shared_ptr<IInitializable>> services, bool isTrackingEnabled);

    bool IsInitialized() const { return _isInitialized; }
    bool AnyFailed() const { return _anyFailed; }
    Event<InitializationStatus>& OnInitialized() { return _onInitialized; }
    // The services that reported Success (and have not failed since), in answer order.
    const std::vector<std::shared_ptr<IInitializable>>& AvailableServices() const { return _availableServices; }
    std::size_t InProgressCount() const { return _servicesInProgress.size(); }

protected:
    virtual void OnAvailableServicesChanged() {}
    virtual void BeforeInitializationCallback(InitializationStatus) {}
    virtual void AfterInitializationCallback(InitializationStatus) {}

private:
    void OnServiceInitialized(IInitializable& service, InitializationStatus status);

    std::vector<std::shared_ptr<IInitializable>> _servicesInProgress;
    std::vector<std::shared_ptr<IInitializable>> _availableServices;
    std::vector<std::pair<std::shared_ptr<IInitializable>, Event<IInitializable&, InitializationStatus>::Id>>
        _subscriptions;
    bool _anyFailed = false;
    bool _isInitialized = false;
    Event<InitializationStatus> _onInitialized;
};

}  // namespace sdk
