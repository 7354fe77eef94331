#pragma once
// A small CPU particle emitter: bursts and a steady rate of short-lived particles that fly out
// from the object, fall and fade. Play, stop and pause act on the system and its child systems,
// as effect wrappers expect. Particles live in the object's world space; a renderer draws them
// from Particles().

#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;
class MeshRenderer;

class ParticleSystem : public Component {
public:
    struct Settings {
        float ratePerSecond = 20.0f;
        int burst = 0;  // particles at each Play
        float lifetime = 0.8f;
        float speed = 2.0f;
        float spread = 0.6f;  // 0: straight up, 1: a half sphere
        float gravity = 2.0f;
        float size = 0.15f;
        glm::vec4 color{1.0f};
        bool loop = true;  // keeps emitting while playing; otherwise one burst
        int maxParticles = 200;
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(const Settings& settings) : _settings(settings) {}

    Settings& GetSettings() { return _settings; }

    // On this system and every child system.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);  // stops emitting and clears the particles
    void Pause(bool withChildren = true);

    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _paused; }
    bool IsEmitting() const { return _playing; }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Advances dt seconds (Update does this with the scaled frame time).
    void Simulate(float dt);

    // Draws each live particle as a small copy of the mesh (up to `maxShown`), through child mesh
    // renderers it keeps for the purpose. Without a visual nothing is drawn.
    void SetVisual(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, int maxShown = 24);

protected:
    void Update() override;

private:
    void Emit(int count);
    void SyncVisual();
    template <typename F>
    void ForEach(bool withChildren, F&& f);

    Settings _settings;
    bool _playing = false;
    bool _paused = false;
    float _emitDebt = 0.0f;
    unsigned _seed = 12345u;
    std::vector<Particle> _particles;
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    int _maxShown = 0;
    std::vector<MeshRenderer*> _shown;
};

}  // namespace engine
