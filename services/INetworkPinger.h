#pragma once
// Sends one ping; the request is finished later, off the main thread or at once. An ICMP ping
// needs privileges this process lacks, so the game's monitor asks this seam instead.

#include "engine/platform/Network.h"

#include <memory>
#include <string_view>

namespace game {

class INetworkPinger {
public:
    virtual ~INetworkPinger() = default;
    virtual std::shared_ptr<engine::PingRequest> Ping(std::string_view address) = 0;
};

}  // namespace game
