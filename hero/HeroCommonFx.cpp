/*
 * Plays the next-upgrade effect, or does nothing when none is set.
 */
#include "hero/HeroCommonFx.h"

#include "hero/ParticleFX.h"

namespace game {

void HeroCommonFx::PlayNextUpgrade() {
    if (_nextUpgradeCycleFx) _nextUpgradeCycleFx->Play();
}

}  // namespace game
