#pragma once
// Network reachability and ping, as the game's network monitor asks for them. This desktop
// stand-in is always reachable and every ping answers at once, unless a test (or the
// MOWLAND_OFFLINE=1 setting) says otherwise; tests can also hold pings in flight.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform's values.
enum class ENetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// One ping in flight: Time() is the reply time in milliseconds once done, 0 or less for a failure.
class PingRequest {
public:
    explicit PingRequest(std::string address) : _address(std::move(address)) {}
    bool IsDone() const { return _done; }
    int Time() const { return _done ? _timeMs : -1; }
    const std::string& Address() const { return _address; }
    void Complete(int timeMs) {
        _done = true;
        _timeMs = timeMs;
    }

private:
    std::string _address;
    bool _done = false;
    int _timeMs = -1;
};

class Network {
public:
    // Reachable by local network unless the environment sets MOWLAND_OFFLINE=1.
    static Network FromEnvironment();

    ENetworkReachability Reachability() const { return _reachability; }
    bool IsReachable() const { return _reachability != ENetworkReachability::NotReachable; }
    void SetReachability(ENetworkReachability reachability) { _reachability = reachability; }

    // Starts a ping. Unless pings are held, it is done at once: the scripted reply time while
    // reachable (1 ms by default), a failure while not.
    std::shared_ptr<PingRequest> Ping(std::string_view address);
    // Test controls.
    void SetPingReplyMs(int ms) { _pingReplyMs = ms; }
    void SetHoldPings(bool hold) { _holdPings = hold; }
    // Finishes every held ping with the current rules.
    void CompleteHeldPings();
    int PingCount() const { return _pingCount; }

private:
    int ReplyNow() const { return IsReachable() ? _pingReplyMs : -1; }

    ENetworkReachability _reachability = ENetworkReachability::ReachableViaLocalAreaNetwork;
    int _pingReplyMs = 1;
    bool _holdPings = false;
    int _pingCount = 0;
    std::vector<std::shared_ptr<PingRequest>> _held;
};

}  // namespace engine
