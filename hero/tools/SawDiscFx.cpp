/*
 * Stores the wanted state even while the disc is inactive, because OnEnable replays it; OnDisable
 * stops the sparks but keeps the flag.
 */
#include "hero/tools/SawDiscFx.h"

#include "hero/fx/ParticleFX.h"

#include "engine/core/GameObject.h"

namespace game {

void SawDiscFx::PlayStopMaxDamage(bool toPlay) {
    _playingMaxDamage = toPlay;
    if (_maxDamageFx && GetGameObject().ActiveInHierarchy()) _maxDamageFx->PlayStop(toPlay);
}

void SawDiscFx::OnEnable() {
    if (_maxDamageFx) _maxDamageFx->PlayStop(_playingMaxDamage);
}

void SawDiscFx::OnDisable() {
    if (_maxDamageFx) _maxDamageFx->PlayStop(false);
}

}  // namespace game
