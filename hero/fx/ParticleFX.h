#pragma once
// The game's wrapper of a particle effect, used across the game: play, stop, and a pause that
// remembers it paused so a later unpause resumes only what it stopped.

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleFX : public engine::Component {
public:
    ParticleFX() = default;
    explicit ParticleFX(engine::ParticleSystem* system) : PS(system) {}

    engine::ParticleSystem* PS = nullptr;  // null: the one on this object

    void Play();
    void PlayStop(bool toPlay);
    void Pause();
    void Unpause();
    bool IsPaused() const { return _isPaused; }

protected:
    void Awake() override;

private:
    engine::ParticleSystem* System();
    bool _isPaused = false;
};

}  // namespace game
