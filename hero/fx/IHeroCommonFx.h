#pragma once
// The hero's burst when a new upgrade cycle begins.

namespace game {

class IHeroCommonFx {
public:
    virtual ~IHeroCommonFx() = default;
    virtual void PlayNextUpgrade() = 0;
};

}  // namespace game
