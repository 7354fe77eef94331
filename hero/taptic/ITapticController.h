#pragma once
// Switches the game's vibrations on or off (the settings screen calls it at start and on every
// toggle of its switch).

namespace game {

class ITapticController {
public:
    virtual ~ITapticController() = default;
    virtual void SetActive(bool state) = 0;
};

}  // namespace game
