#pragma once
// Network reachability and ping, as the game's network monitor asks for them. The desktop
// stand-in reports the local network as reachable unless MOWLAND_OFFLINE=1 says otherwise. A ping
// really tries: it opens a TCP connection to the address (port 53, a DNS resolver's, unless
// "address:port" names another) off the main thread and is done when that connects, fails or
// times out. Tests can script the replies instead and hold pings in flight.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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
// Completed from the prober's thread, read from the main thread.
class PingRequest {
public:
    explicit PingRequest(std::string address) : _address(std::move(address)) {}
    bool IsDone() const { return _done.load(std::memory_order_acquire); }
    int Time() const { return IsDone() ? _timeMs.load(std::memory_order_relaxed) : -1; }
    const std::string& Address() const { return _address; }
    void Complete(int timeMs);
    // Blocks until done or the wait is over; true when done.
    bool WaitFor(std::chrono::milliseconds wait) const;

private:
    std::string _address;
    std::atomic<int> _timeMs{-1};
    std::atomic<bool> _done{false};
    mutable std::mutex _mutex;
    mutable std::condition_variable _doneSignal;
};

class Network {
public:
    // Reachable by local network unless the environment sets MOWLAND_OFFLINE=1.
    static Network FromEnvironment();

    ENetworkReachability Reachability() const { return _reachability; }
    bool IsReachable() const { return _reachability != ENetworkReachability::NotReachable; }
    void SetReachability(ENetworkReachability reachability) { _reachability = reachability; }

    // Starts a ping. While not reachable it fails at once without trying. Otherwise it tries the
    // address (or answers the scripted reply at once) unless pings are held.
    std::shared_ptr<PingRequest> Ping(std::string_view address);
    // Test controls: a scripted reply time in milliseconds (0 or less: a failure) instead of trying.
    void SetPingReplyMs(int ms) { _scriptedReplyMs = ms; }
    void SetHoldPings(bool hold) { _holdPings = hold; }
    // Finishes every held ping with the current rules.
    void CompleteHeldPings();
    int PingCount() const { return _pingCount; }

    // One connection attempt, blocking: the time in milliseconds (at least 1) when the address
    // accepted it, -1 when it refused, was unreachable, did not answer in time or is no IPv4
    // address.
    static int Probe(std::string_view address, std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds kPingTimeout{3000};

private:
    void Start(const std::shared_ptr<PingRequest>& request);

    ENetworkReachability _reachability = ENetworkReachability::ReachableViaLocalAreaNetwork;
    std::optional<int> _scriptedReplyMs;
    bool _holdPings = false;
    int _pingCount = 0;
    std::vector<std::shared_ptr<PingRequest>> _held;
};

}  // namespace engine
