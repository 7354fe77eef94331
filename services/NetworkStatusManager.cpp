/*
 * Turns reachability reads and ping results into one published online flag. In the plain mode a
 * single timer copies reachability into it. In the ping mode two timers cooperate: StatusUpdate
 * sets the flag and decides whether pings are wanted, while PingStep feeds results into
 * innerNetworkStatus, whose changes make StatusChangeHandler restart the ping timer at another
 * period. The constructors start no timer; that is left to Initialize.
 */
#include "services/NetworkStatusManager.h"

#include "engine/di/Resolver.h"
#include "engine/rx/FrameScheduler.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IInternetReachabilityService.h"
#include "services/INetworkPinger.h"

#include <stdexcept>

namespace game {

namespace {

// The SDK's reachability, looked up at each read: the SDK may start after the project context.
// Without it the game plays as online, as it did before the monitor.
engine::ENetworkReachability SdkReachability() {
    auto service = sdk::Quorlane::ServiceLocator().Resolve<sdk::IInternetReachabilityService>();
    return service ? service->InternetReachability() : engine::ENetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace

// The address is only stored in the request; the verdict comes from reachability alone. PingStep
// counts a time above 0 as a reply, so 1 means success and 0 failure. An empty function also gives
// 0.
std::shared_ptr<engine::PingRequest> ReachabilityPinger::Ping(std::string_view address) {
    auto request = std::make_shared<engine::PingRequest>(std::string(address));
    const bool reachable = _reachability && _reachability() != engine::ENetworkReachability::NotReachable;
    request->Complete(reachable ? 1 : 0);
    return request;
}

NetworkStatusManager::NetworkStatusManager(engine::di::Resolver& r)
    : NetworkStatusManager(Deps{*r.Resolve<TimingsConfig>(), *r.Resolve<FeatureFlagsConfig>(),
                                r.Resolve<engine::rx::FrameScheduler>(), SdkReachability,
                                std::make_shared<ReachabilityPinger>(SdkReachability)}) {}

NetworkStatusManager::NetworkStatusManager(Deps deps) : _d(std::move(deps)) {
    if (!_d.scheduler || !_d.reachability)
        throw std::invalid_argument("NetworkStatusManager needs a scheduler and reachability");
    // Only PingStep uses the pinger, and its loop starts only in the ping mode.
    if (_d.flags.WithPingNetworkCheck && !_d.pinger)
        throw std::invalid_argument("NetworkStatusManager needs a pinger in the ping mode");
}

NetworkStatusManager::~NetworkStatusManager() {
    Dispose();
}

bool NetworkStatusManager::isNetworkReachable() const {
    return _d.reachability() != engine::ENetworkReachability::NotReachable;
}

void NetworkStatusManager::Initialize() {
    // Unscaled: the check goes on while an ad holds the game clock.
    constexpr auto clock = engine::rx::EClock::Unscaled;
    // In this mode the published flag keeps its initial false until the first tick.
    if (!_d.flags.WithPingNetworkCheck) {
        _disposables.Add(
            _d.scheduler->Interval(_d.timings.CheckNetReachabilityDelay, clock).Subscribe([this](std::int64_t) {
                _networkStatus.SetValue(isNetworkReachable());
            }));
        return;
    }
    innerNetworkStatus.emplace(false);
    // Runs at once with false: the disconnected loop starts.
    _disposables.Add(innerNetworkStatus->Subscribe([this](bool connected) { StatusChangeHandler(connected); }));
    // The first status comes from reachability alone, before any ping has been answered. If it is
    // true, the loop just started is replaced by one with the connected period.
    const bool reachable = isNetworkReachable();
    innerNetworkStatus->SetValue(reachable);
    _networkStatus.SetValue(reachable);
    _disposables.Add(
        _d.scheduler->Interval(_d.timings.CheckNetReachabilityDelay, clock).Subscribe([this](std::int64_t) {
            StatusUpdate();
        }));
}

void NetworkStatusManager::StatusChangeHandler(bool connected) {
    // The old loop must end first, or two loops would ping side by side.
    pingInterval.Dispose();
    if (connected) connectTryCount = 0;
    const float period = connected ? _d.timings.PingInterval : _d.timings.DisconnectedPingInterval;
    pingInterval =
        _d.scheduler->Interval(period, engine::rx::EClock::Unscaled).Subscribe([this](std::int64_t) { PingStep(); });
}

void NetworkStatusManager::StatusUpdate() {
    if (!isNetworkReachable()) {
        _networkStatus.SetValue(false);
        isNeedPing = false;
        return;
    }
    // Between the first failed ping and the limit neither branch applies and the flag keeps its
    // value. With a limit of 3, counts 1 and 2 change nothing and count 3 publishes false.
    if (innerNetworkStatus->Value())
        _networkStatus.SetValue(true);
    else if (static_cast<float>(connectTryCount) >= _d.timings.PingTryCountToDisconnect)
        _networkStatus.SetValue(false);
    isNeedPing = true;
}

void NetworkStatusManager::PingStep() {
    if (!isNeedPing) return;
    // A ping that never finishes holds every later one back.
    if (ping && !ping->IsDone()) return;
    // Each step judges the ping sent by an earlier step, then sends the next, so a result is seen
    // one period late at the soonest.
    if (ping) {
        const int time = ping->Time();
        if (time <= 0) ++connectTryCount;
        // May switch the loop, this tick's subscription included.
        innerNetworkStatus->SetValue(time > 0);
    }
    ping = _d.pinger->Ping(PING_IP);
}

// The ping loop is replaced while running, so it is held apart from _disposables and needs its own
// call. The destructor calls this again.
void NetworkStatusManager::Dispose() {
    pingInterval.Dispose();
    _disposables.Dispose();
}

}  // namespace game
