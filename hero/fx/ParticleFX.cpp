/*
 * Drives a particle system that is looked up on first need, with a flag tying Unpause to an
 * earlier Pause.
 */
#include "hero/fx/ParticleFX.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void ParticleFX::Awake() {
    System();
}

engine::ParticleSystem* ParticleFX::System() {
    if (!PS) PS = GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    return PS;
}

void ParticleFX::Play() {
    if (auto* ps = System()) ps->Play(true);
}

void ParticleFX::PlayStop(bool toPlay) {
    auto* ps = System();
    if (!ps) return;
    if (toPlay) {
        ps->Play(true);
    } else {
        // Stopping also drops the pause mark, so a later Unpause does not bring the effect back.
        _isPaused = false;
        ps->Stop(true);
    }
}

void ParticleFX::Pause() {
    auto* ps = System();
    // An idle effect is not marked, so Unpause leaves it idle.
    if (!ps || !ps->IsPlaying()) return;
    _isPaused = true;
    ps->Pause(true);
}

void ParticleFX::Unpause() {
    if (!_isPaused) return;
    _isPaused = false;
    if (auto* ps = System()) ps->Play(true);
}

}  // namespace game
