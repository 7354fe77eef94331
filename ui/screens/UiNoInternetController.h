#pragma once
// The no-connection popup's controller. A while after each island load it follows the network
// status (one subscription: a new load replaces the last one and its pending delay, so one retry
// loop runs at most). Offline, it opens the popup and alternates every delay between offering
// the retry button and trying; a try or the button that finds the network closes it.
// As kept from the original: once the popup has waited, only a try or the button closes it.

#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "ui/screens/UiControllerBase.h"

#include <functional>
#include <memory>

namespace game {

class IGcLevel;
class INetworkStatusManager;
class IUiNoInternetScreen;
struct TimingsConfig;

class UiNoInternetController final : public UiControllerBase,
                                     public engine::di::IInitializable,
                                     public engine::di::ITickable {
public:
    using Interfaces =
        engine::di::Interfaces<engine::di::IInitializable, engine::di::ITickable, engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
        std::shared_ptr<IUiScreen> screen;
        std::shared_ptr<IUiNoInternetScreen> popup;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<TimingsConfig> timings;
        // The game's network monitor; when given, its NetworkStatus is the status followed below.
        std::shared_ptr<INetworkStatusManager> network;
        // The network status: true when online; a subscriber receives the current value at once.
        engine::rx::Observable<bool> networkStatus;
        std::function<bool()> isOnline;
        // Unscaled frame time: the retries go on while an ad holds the game clock.
        std::function<float()> deltaTime;
    };

    explicit UiNoInternetController(Collaborators c);

    IUiScreen& Screen() override { return *_c.screen; }
    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    bool IsWaitToReconnect() const { return isWaitToReconnect; }
    bool IsFollowing() const { return _following; }

private:
    enum class EStep { None, TryConnect, WaitToConnect };
    void StatusHandler(bool online);
    void WaitToConnect();
    void TryConnect();
    void ConnectionComplete();
    float Delay() const;

    Collaborators _c;
    bool isWaitToReconnect = false;
    bool _following = false;
    engine::rx::Disposable _status;
    float _followTimer = -1.0f;
    EStep _next = EStep::None;
    float _retryTimer = 0.0f;
};

}  // namespace game
