#include "engine/platform/Network.h"

#include <cstdlib>
#include <string_view>

namespace engine {

Network Network::FromEnvironment() {
    Network network;
    const char* offline = std::getenv("MOWLAND_OFFLINE");
    if (offline && std::string_view(offline) == "1") network.SetReachability(ENetworkReachability::NotReachable);
    return network;
}

std::shared_ptr<PingRequest> Network::Ping(std::string_view address) {
    ++_pingCount;
    auto request = std::make_shared<PingRequest>(std::string(address));
    if (_holdPings)
        _held.push_back(request);
    else
        request->Complete(ReplyNow());
    return request;
}

void Network::CompleteHeldPings() {
    for (auto& request : _held) request->Complete(ReplyNow());
    _held.clear();
}

}  // namespace engine
