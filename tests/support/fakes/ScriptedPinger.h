#pragma once
// A pinger that never touches the network: each ping is answered at once with the scripted
// reply time (0 or less: a failure), or held in flight until the test finishes it.

#include "services/INetworkPinger.h"

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

class ScriptedPinger final : public INetworkPinger {
public:
    std::shared_ptr<engine::PingRequest> Ping(std::string_view address) override {
        auto request = std::make_shared<engine::PingRequest>(std::string(address));
        addresses.emplace_back(address);
        if (hold)
            held.push_back(request);
        else
            request->Complete(replyMs);
        return request;
    }
    void FinishHeld(int ms) {
        for (auto& request : held) request->Complete(ms);
        held.clear();
    }
    int Count() const { return static_cast<int>(addresses.size()); }

    int replyMs = 20;
    bool hold = false;
    std::vector<std::string> addresses;
    std::vector<std::shared_ptr<engine::PingRequest>> held;
};

}  // namespace game::testing
