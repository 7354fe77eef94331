#pragma once
// One saw disc's max-damage sparks.

namespace game {

class ISawDiscFx {
public:
    virtual ~ISawDiscFx() = default;
    virtual void PlayStopMaxDamage(bool toPlay) = 0;
};

}  // namespace game
