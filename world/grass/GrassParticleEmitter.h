#pragma once
// A small pool of cut-grass particles: emitted with a velocity and colour, they fly under
// gravity, shrink and vanish after their lifetime. Fixed capacity, no allocation after start;
// the oldest particle makes room when the pool is full.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class GrassParticleEmitter {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        std::array<std::uint8_t, 4> color{};
        float age = 0.0f;
    };

    explicit GrassParticleEmitter(int capacity = 512, float lifetime = 0.6f, float gravity = 9.0f);

    void Emit(const glm::vec3& position, const glm::vec3& velocity, std::array<std::uint8_t, 4> color);
    void Simulate(float dt);

    // Live particles in no particular order.
    const std::vector<Particle>& Particles() const { return _particles; }
    float Lifetime() const { return _lifetime; }
    int EmittedCount() const { return _emitted; }

private:
    std::vector<Particle> _particles;
    size_t _capacity;
    size_t _oldest = 0;
    float _lifetime;
    float _gravity;
    int _emitted = 0;
};

}  // namespace game
