/*
 * Runs a small state machine on frame time. A finished level load arms _followTimer; when Tick has
 * run it down, the status subscription starts and feeds StatusHandler. Going offline sets _next
 * and _retryTimer, and Tick then swaps between TryConnect and WaitToConnect until a check finds
 * the network and ConnectionComplete stops the loop.
 */
#include "ui/screens/UiNoInternetController.h"

#include "core/config/EScreen.h"
#include "core/config/TimingsConfig.h"
#include "core/level/IGcLevel.h"
#include "engine/core/Application.h"
#include "services/INetworkStatusManager.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiScreen.h"
#include "ui/screens/UiNoInternetScreen.h"

namespace game {

UiNoInternetController::UiNoInternetController(Collaborators c)
    : UiControllerBase(c.navigator, c.scheduler), _c(std::move(c)) {
    if (!_c.deltaTime)
        _c.deltaTime = [] {
            engine::Application* app = engine::Application::Current();
            return app ? app->GetTime().UnscaledDeltaTime() : 0.0f;
        };
    // A given monitor replaces both the passed status stream and the passed check, so the two
    // share one source. The lambda holds its own shared_ptr to it.
    if (_c.network) {
        _c.networkStatus = _c.network->NetworkStatus();
        _c.isOnline = [network = _c.network] { return network->NetworkStatus().Value(); };
    }
    if (!_c.isOnline) _c.isOnline = [] { return true; };
}

float UiNoInternetController::Delay() const {
    return _c.timings ? _c.timings->NoInternetAutoReconnectDelay : 0.0f;
}

void UiNoInternetController::Initialize() {
    if (!_c.screen || !_c.level) return;
    _c.level->OnLoadingComplete()
        .Subscribe([this] {
            // Follow once: this load's delay replaces the last one's, and its subscription too.
            _status.Dispose();
            _following = false;
            _followTimer = Delay();
        })
        .AddTo(LifetimeDisposables);
    if (_c.popup)
        _c.popup->OnReconnect()
            .Subscribe([this] {
                // Drops the step already pending, so it cannot fire on top of this manual try.
                _next = EStep::None;
                if (_c.isOnline())
                    ConnectionComplete();
                else
                    TryConnect();
            })
            .AddTo(LifetimeDisposables);
    _c.screen->OnClose().Subscribe([this] { CloseHandler(); }).AddTo(LifetimeDisposables);
}

void UiNoInternetController::Tick() {
    const float dt = _c.deltaTime();
    if (_followTimer >= 0.0f) {
        _followTimer -= dt;
        if (_followTimer <= 0.0f) {
            // -1 marks the timer as idle. A delay of 0 still passes the >= 0 test, so following
            // then starts on the next Tick.
            _followTimer = -1.0f;
            _following = true;
            _status = _c.networkStatus.Subscribe([this](bool online) { StatusHandler(online); });
        }
    }
    if (_next == EStep::None) return;
    _retryTimer -= dt;
    if (_retryTimer > 0.0f) return;
    const EStep step = _next;
    // Cleared before the step runs, because the step may set the next one. With a delay of 2
    // seconds, going offline at 0 leads to a try at about 2 and the retry button again at about 4.
    _next = EStep::None;
    if (step == EStep::TryConnect)
        TryConnect();
    else
        WaitToConnect();
}

void UiNoInternetController::StatusHandler(bool online) {
    if (!online) {
        WaitToConnect();
        OpenHandler();
        return;
    }
    if (!isWaitToReconnect) ConnectionComplete();
}

void UiNoInternetController::WaitToConnect() {
    isWaitToReconnect = true;
    if (_c.popup) _c.popup->SetConnectionState(false);
    _next = EStep::TryConnect;
    _retryTimer = Delay();
}

void UiNoInternetController::TryConnect() {
    if (_c.isOnline()) {
        ConnectionComplete();
        return;
    }
    isWaitToReconnect = true;
    if (_c.popup) _c.popup->SetConnectionState(true);
    _next = EStep::WaitToConnect;
    _retryTimer = Delay();
}

void UiNoInternetController::ConnectionComplete() {
    _next = EStep::None;
    // CloseHandler also arms the reopen guard and opens the current screen again if it is another
    // one, so it is called only while this popup is showing.
    if (_navigator && _navigator->Screen().Value() == EScreen::NoInternet) CloseHandler();
}

void UiNoInternetController::Dispose() {
    // This subscription is not held in LifetimeDisposables, so the base's Dispose would not end
    // it.
    _status.Dispose();
    UiControllerBase::Dispose();
}

}  // namespace game
