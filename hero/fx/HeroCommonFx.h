#pragma once
// The burst the hero plays when a new upgrade cycle begins.

#include "hero/fx/IHeroCommonFx.h"

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"

namespace game {

class ParticleFX;

class HeroCommonFx final : public engine::Component, public IHeroCommonFx {
public:
    using Interfaces = engine::di::Interfaces<IHeroCommonFx>;

    explicit HeroCommonFx(ParticleFX* nextUpgradeCycleFx) : _nextUpgradeCycleFx(nextUpgradeCycleFx) {}
    void PlayNextUpgrade() override;

private:
    ParticleFX* _nextUpgradeCycleFx;
};

}  // namespace game
