#pragma once
// Counts the hero's next-upgrade effects.

#include "hero/fx/IHeroCommonFx.h"

namespace game::testing {

class FakeCommonFx : public IHeroCommonFx {
public:
    int nextUpgrades = 0;
    void PlayNextUpgrade() override { ++nextUpgrades; }
};

}  // namespace game::testing
