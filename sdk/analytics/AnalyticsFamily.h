#pragma once
// What the feature services share: a provider registers one family object per feature
// (AddInstance of the family interface in the SDK's locator), and the feature service collects
// them at every report, so a provider installed later is reached from then on.

#include "sdk/analytics/AnalyticsEventCustomParameters.h"
#include "sdk/analytics/IAnalytics.h"

#include "sdk/core/Quorlane.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

// The families bound now; none (and no log line) before a provider registered one.
template <Named TFamily>
std::vector<std::shared_ptr<TFamily>> CollectFamilies() {
    auto& locator = Quorlane::ServiceLocator();
    if (!locator.IsBound<TFamily>()) return {};
    return locator.ResolveMany<TFamily>();
}

// Base of the family objects: sends through its provider service's pipeline, with the custom
// parameters meant for that provider.
class AnalyticsFamilyBase {
public:
    explicit AnalyticsFamilyBase(std::shared_ptr<IAnalytics> service) : _service(std::move(service)) {}
    virtual ~AnalyticsFamilyBase() = default;

    const std::shared_ptr<IAnalytics>& Service() const { return _service; }

protected:
    void Send(const std::string& eventName, EventProperties properties,
              const AnalyticsEventCustomParameters* custom) const {
        if (!_service) return;
        EventProperties resolved = custom ? custom->ResolveFor(_service->ServiceName(), nullptr) : nullptr;
        _service->SendEvent(eventName, std::move(properties), resolved, false);
    }

private:
    std::shared_ptr<IAnalytics> _service;
};

}  // namespace sdk
