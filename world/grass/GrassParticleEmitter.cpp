/*
 * Keeps live particles packed in one vector: emitting appends until the capacity is reached, then
 * overwrites at a cursor that wraps round, and simulating moves and removes them.
 */
#include "world/grass/GrassParticleEmitter.h"

#include <algorithm>

namespace game {

// At least one slot, so the cursor's modulo never divides by zero.
GrassParticleEmitter::GrassParticleEmitter(int capacity, float lifetime, float gravity)
    : _capacity(static_cast<size_t>(std::max(1, capacity))), _lifetime(lifetime), _gravity(gravity) {
    _particles.reserve(_capacity);
}

void GrassParticleEmitter::Emit(const glm::vec3& position, const glm::vec3& velocity,
                                std::array<std::uint8_t, 4> color) {
    ++_emitted;
    const Particle p{position, velocity, color, 0.0f};
    if (_particles.size() < _capacity) {
        _particles.push_back(p);
        return;
    }
    _particles[_oldest] = p;
    _oldest = (_oldest + 1) % _capacity;
}

void GrassParticleEmitter::Simulate(float dt) {
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position: from rest with gravity 9, a 0.1 s step falls 0.09.
        p.velocity.y -= _gravity * dt;
        p.position += p.velocity * dt;
    }
    const float lifetime = _lifetime;
    std::erase_if(_particles, [lifetime](const Particle& p) { return p.age >= lifetime; });
    if (_oldest >= _particles.size()) _oldest = 0;
}

}  // namespace game
