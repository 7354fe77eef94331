/*
 * Combines two sources, the current screen and the ad flag, into the joystick's visibility. Each
 * subscription stores its own flag and then decides from both, so events may arrive in any order.
 */
#include "hero/control/JoystickController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"

namespace game {

JoystickController::JoystickController(engine::Joystick* joystick, engine::rx::Observable<EScreen> screen,
                                       engine::rx::Observable<bool> adsPlaying)
    : _joystick(joystick), _screen(std::move(screen)), _adsPlaying(std::move(adsPlaying)) {}

bool JoystickController::IsLockingScreen(EScreen screen) {
    switch (screen) {
        case EScreen::Upgrade:
        case EScreen::Shop:
        case EScreen::RateUs:
        case EScreen::NoInternet:
        case EScreen::PopupOffer:
            return true;
        default:
            return false;
    }
}

void JoystickController::SetActive(bool state) {
    // Without a joystick nothing is shown or hidden, but the flags still update.
    if (!_joystick) return;
    // The release comes before the object is switched off. Direct calls ignore the lock and ad
    // flags, and the next event overrides them.
    if (!state) _joystick->PointerUp();
    _joystick->GetGameObject().SetActive(state);
}

void JoystickController::Initialize() {
    _screen
        .Subscribe([this](EScreen screen) {
            _isLocked = IsLockingScreen(screen);
            // A screen change while an ad plays keeps the stick hidden (the ad still covers the game).
            SetActive(!_isLocked && !_isAdPlaying);
        })
        .AddTo(_lifetimeDisposables);
    _adsPlaying
        .Subscribe([this](bool playing) {
            _isAdPlaying = playing;
            // An ad that ends while the shop is open leaves the stick hidden, as _isLocked still
            // holds.
            SetActive(!playing && !_isLocked);
        })
        .AddTo(_lifetimeDisposables);
}

}  // namespace game
