#pragma once
// Shows or hides the on-screen joystick; hiding first lets go of the stick so the hero stops.

namespace game {

class IJoystickController {
public:
    virtual ~IJoystickController() = default;
    virtual void SetActive(bool state) = 0;
};

}  // namespace game
