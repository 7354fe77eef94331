/*
 * Decides when the next-island and reset buttons show, by turning level and popup events into
 * calls on the view. Initialize sets the opening state and subscribes. From then on a closing
 * popup arms a delayed offer that Tick counts down and shows, while a travel cancels it and blocks
 * new ones until loading completes.
 */
#include "ui/hud/HudLevelController.h"

#include "core/config/EScreen.h"
#include "core/config/TimingsConfig.h"
#include "core/level/IGcLevel.h"
#include "core/utils/GameTime.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/IHudLevelView.h"
#include "ui/hud/ITripleGemsPopupView.h"

namespace game {

HudLevelController::HudLevelController(Collaborators c) : _c(std::move(c)) {
    if (!_c.deltaTime) _c.deltaTime = [] { return GameTime::DeltaTime(); };
}

void HudLevelController::Initialize() {
    // Without a view or level nothing is subscribed, so _pending stays false and Tick returns
    // before it touches either.
    if (!_c.view || !_c.level) return;
    const int stars = _c.level->CurrentLevelStars();
    const bool final = _c.level->IsFinalLevel();
    _c.view->SetActive_NextLevelButton(stars >= 3 && !final);
    ApplyResetState();

    _c.view->OnNextLevelClick().Subscribe([this] { _c.level->GoToNextIsland(); }).AddTo(_subscriptions);
    _c.view->OnResetClick()
        .Subscribe([this] {
            if (_c.navigator) _c.navigator->Open(EScreen::ResetPopup);
        })
        .AddTo(_subscriptions);
    _c.level->OnTravel().Subscribe([this] { TravelHandler(); }).AddTo(_subscriptions);
    _c.level->OnLoadingComplete()
        .Subscribe([this] {
            // Until this is cleared, a closing popup arms nothing.
            _travelling = false;
            ApplyResetState();
        })
        .AddTo(_subscriptions);
    _c.level->OnStarReceived()
        .Subscribe([this](int) {
            if (_c.level->IsFinalLevel()) _c.view->SetActive_ResetButton(true);
        })
        .AddTo(_subscriptions);
    if (_c.popup) _c.popup->OnDisabled().Subscribe([this] { PopupClosed(); }).AddTo(_subscriptions);
}

void HudLevelController::ApplyResetState() {
    const int stars = _c.level->CurrentLevelStars();
    const bool final = _c.level->IsFinalLevel();
    // The button goes first because hiding it also turns the notice off in HudLevelView. On the
    // final island one star gives the button alone, three give both.
    _c.view->SetActive_ResetButton(stars >= 1 && final);
    _c.view->SetResetNotificationActive(stars >= 3 && final);
}

void HudLevelController::PopupClosed() {
    // A popup closed by a travel belongs to the island being left: nothing is offered for it.
    if (_travelling || _c.level->CurrentLevelStars() < 3) return;
    _pending = true;
    // Without timings the delay is 0, so the next Tick shows the offer.
    _pendingTimer = _c.timings ? _c.timings->NextLevelButtonShowDelay : 0.0f;
}

void HudLevelController::TravelHandler() {
    _travelling = true;
    _pending = false;
    _c.view->SetActive_NextLevelButton(false);
    _c.view->SetActive_ResetButton(false);
}

void HudLevelController::Tick() {
    if (!_pending) return;
    // With a delay of 0.5 and frames of 0.2 this goes 0.3, 0.1, -0.1, so the third Tick shows the
    // offer.
    _pendingTimer -= _c.deltaTime();
    if (_pendingTimer > 0.0f) return;
    _pending = false;
    if (_c.level->IsFinalLevel())
        _c.view->SetResetNotificationActive(true);
    else
        _c.view->SetActive_NextLevelButton(true);
}

}  // namespace game
