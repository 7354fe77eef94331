#pragma once
// Polls the engine's reachability once per frame (from the SDK object) and reports changes.

#include "sdk/core/app/IInternetReachabilityService.h"

#include <functional>

namespace sdk {

class InternetReachabilityService final : public IInternetReachabilityService {
public:
    using Source = std::function<engine::ENetworkReachability()>;
    explicit InternetReachabilityService(Source source);

    Event<engine::ENetworkReachability>& InternetReachabilityChanged() override { return _changed; }
    engine::ENetworkReachability InternetReachability() const override { return _value; }

    // Once per frame.
    void Poll();

private:
    Source _source;
    engine::ENetworkReachability _value;
    Event<engine::ENetworkReachability> _changed;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::InternetReachabilityService, sdk::IInternetReachabilityService);
