/*
 * Plays the new-cycle burst; without an effect it does nothing.
 */
#include "hero/fx/HeroCommonFx.h"

#include "hero/fx/ParticleFX.h"

namespace game {

void HeroCommonFx::PlayNextUpgrade() {
    if (_nextUpgradeCycleFx) _nextUpgradeCycleFx->Play();
}

}  // namespace game
