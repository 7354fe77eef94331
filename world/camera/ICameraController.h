#pragma once
// The camera rig as the hero sees it: after a teleport the cameras must cut, not sweep.

namespace game {

class ICameraController {
public:
    virtual ~ICameraController() = default;
    virtual void SetPrevStateInvalid() = 0;
};

}  // namespace game
