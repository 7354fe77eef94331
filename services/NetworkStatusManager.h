#pragma once
// Publishes whether the device is online. Plainly it mirrors the platform's reachability every
// CheckNetReachabilityDelay seconds. With WithPingNetworkCheck it also pings PING_IP (every
// PingInterval seconds while the last ping answered, every DisconnectedPingInterval seconds
// otherwise) and reports offline after PingTryCountToDisconnect failed pings, even while the
// platform still claims reachability.

#include "services/INetworkPinger.h"
#include "services/INetworkStatusManager.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/TimingsConfig.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/platform/Network.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine::di {
class Resolver;
}
namespace engine::rx {
class FrameScheduler;
}

namespace game {

class NetworkStatusManager final : public INetworkStatusManager,
                                   public engine::di::IInitializable,
                                   public engine::rx::IDisposable {
public:
    using Interfaces =
        engine::di::Interfaces<INetworkStatusManager, engine::di::IInitializable, engine::rx::IDisposable>;
    using Reachability = std::function<engine::ENetworkReachability()>;

    // A public DNS resolver.
    static constexpr const char* PING_IP = "8.8.8.8";

    struct Deps {
        TimingsConfig timings;
        FeatureFlagsConfig flags;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
        Reachability reachability;
        std::shared_ptr<INetworkPinger> pinger;
    };

    // The SDK's reachability, and a pinger that answers from it.
    explicit NetworkStatusManager(engine::di::Resolver& resolver);
    explicit NetworkStatusManager(Deps deps);
    ~NetworkStatusManager() override;

    const engine::rx::ReadOnlyReactiveProperty<bool>& NetworkStatus() const override { return _networkStatus; }
    bool isNetworkReachable() const;

    void Initialize() override;
    void Dispose() override;

    // What the ping mode holds, for tests.
    int ConnectTryCount() const { return connectTryCount; }
    bool InnerNetworkStatus() const { return innerNetworkStatus && innerNetworkStatus->Value(); }

private:
    void StatusChangeHandler(bool connected);
    void StatusUpdate();
    void PingStep();

    Deps _d;
    engine::rx::CompositeDisposable _disposables;
    bool isNeedPing = false;
    std::shared_ptr<engine::PingRequest> ping;
    engine::rx::Disposable pingInterval;
    std::optional<engine::rx::ReactiveProperty<bool>> innerNetworkStatus;
    int connectTryCount = 0;
    engine::rx::ReactiveProperty<bool> _networkStatus{false};
};

// The stand-in pinger: a reply of 1 ms at once while the platform reports reachability, a
// failure otherwise.
class ReachabilityPinger final : public INetworkPinger {
public:
    explicit ReachabilityPinger(NetworkStatusManager::Reachability reachability)
        : _reachability(std::move(reachability)) {}
    std::shared_ptr<engine::PingRequest> Ping(std::string_view address) override;

private:
    NetworkStatusManager::Reachability _reachability;
};

}  // namespace game
