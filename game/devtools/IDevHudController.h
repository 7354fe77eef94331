#pragma once
// The developer HUD as the keyboard cheats open it.

namespace game {

class IDevHudController {
public:
    virtual ~IDevHudController() = default;
    virtual void SetActive(bool state) = 0;
};

}  // namespace game
