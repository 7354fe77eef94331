#include "sdk/core/app/InternetReachabilityService.h"

namespace sdk {

InternetReachabilityService::InternetReachabilityService(Source source)
    : _source(std::move(source)),
      // Without a source nothing says the network is there.
      _value(_source ? _source() : engine::ENetworkReachability::NotReachable) {}

void InternetReachabilityService::Poll() {
    if (!_source) return;
    const auto now = _source();
    if (now == _value) return;
    _value = now;
    _changed.Invoke(now);
}

}  // namespace sdk
