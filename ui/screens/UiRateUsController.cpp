/*
 * Opens the rate-us popup behind a saved flag: Initialize reads the config a single time, and each
 * uploadEnd event is then checked against the flag and the level.
 */
#include "ui/screens/UiRateUsController.h"

#include "core/profile/GameProfile.h"
#include "sdk/core/Quorlane.h"
#include "ui/screens/IUiScreen.h"

namespace game {

// The base takes its pointers before the move, since bases are initialised ahead of members.
UiRateUsController::UiRateUsController(Collaborators c)
    : UiControllerBase(c.navigator, c.scheduler), _c(std::move(c)) {}

void UiRateUsController::Initialize() {
    if (!_c.screen || !_c.popup) return;
    const RateUsConfig config = _c.config ? _c.config() : RateUsConfig{};
    _c.popup->Setup(config);
    if (!config.IsEnabled()) return;
    _c.screen->OnClose().Subscribe([this] { CloseHandler(); }).AddTo(LifetimeDisposables);
    const int startLevel = config.startLevel;
    _c.uploadEnd
        .Subscribe([this, startLevel] {
            if (!_c.profile || _c.profile->Analitics->IsFirstUsedUnload) return;
            // With a start level of 3, an event on level 2 returns here with the flag still unset,
            // so a later one can open the popup.
            if (_c.profile->LevelNumber.Value() < startLevel) return;
            sdk::Quorlane::Logger().LogInfo("[RateUs] Save rating");
            _c.profile->Analitics->IsFirstUsedUnload = true;
            OpenHandler();
        })
        .AddTo(LifetimeDisposables);
}

}  // namespace game
