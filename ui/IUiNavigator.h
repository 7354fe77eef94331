#pragma once
// The screen navigator as the world, the camera rig and the joystick gate see it: the one screen
// open now, and the request to open another.

#include "core/config/EScreen.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace game {

class IUiNavigator {
public:
    virtual ~IUiNavigator() = default;

    // Starts at None; a new subscriber receives the current screen at once.
    virtual const engine::rx::ReadOnlyReactiveProperty<EScreen>& Screen() const = 0;
    // Opens the screen unless the interface is disabled.
    virtual void Open(EScreen screen) = 0;
    // While disabled, neither Open nor zone changes change anything (the developer HUD).
    virtual void SetUiDisabled(bool /*state*/) {}
};

}  // namespace game
