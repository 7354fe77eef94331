#pragma once
// Hides the on-screen joystick while a screen that takes over the game is open (upgrade, shop,
// rate-us, no-internet, popup offer) or while a full-screen ad plays, releasing the stick first so
// the hero does not keep running.

#include "hero/control/IJoystickController.h"

#include "core/config/EScreen.h"

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"

namespace engine {
class Joystick;
}

namespace game {

class JoystickController final : public IJoystickController,
                                 public engine::di::IInitializable,
                                 public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IJoystickController, engine::di::IInitializable, engine::rx::IDisposable>;

    // The navigator's current screen and the ads manager's playing flag (both replay at once).
    JoystickController(engine::Joystick* joystick, engine::rx::Observable<EScreen> screen,
                       engine::rx::Observable<bool> adsPlaying);

    void SetActive(bool state) override;
    void Initialize() override;
    void Dispose() override { _lifetimeDisposables.Dispose(); }

    static bool IsLockingScreen(EScreen screen);
    bool IsLocked() const { return _isLocked; }

private:
    engine::Joystick* _joystick;
    engine::rx::Observable<EScreen> _screen;
    engine::rx::Observable<bool> _adsPlaying;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    bool _isLocked = false;
    bool _isAdPlaying = false;
};

}  // namespace game
