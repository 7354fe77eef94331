/*
 * Simulates particles on the CPU and mirrors them onto pooled child objects that carry mesh
 * renderers. Play, Stop and Pause walk the hierarchy and change each system's own flags; the
 * per-frame update then moves, expires and emits particles, in that order, and ends by syncing the
 * visuals. Emission goes through one function that enforces the particle cap, whether it comes
 * from a burst or from the steady rate.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// This object's systems, then its children's depth-first, inactive ones included (the order of
// GetComponentsInChildren, without the list it would make).
template <typename F>
void ForEachInHierarchy(const GameObject& go, F& f) {
    for (size_t i = 0; i < go.ComponentCount(); ++i)
        if (auto* ps = ComponentCast<ParticleSystem>(go.GetComponentAt(i))) f(*ps);
    const auto& children = go.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) ForEachInHierarchy(children[i]->GetGameObject(), f);
}
}  // namespace

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    ForEachInHierarchy(GetGameObject(), f);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // A paused system counts as not running, so playing it again resumes the live particles
        // and also fires a new burst; playing one that already runs adds nothing.
        bool wasRunning = ps._playing && !ps._paused;
        ps._playing = true;
        ps._paused = false;
        if (!wasRunning) ps.Emit(ps._settings.burst);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps._playing = false;
        ps._paused = false;
        ps._particles.clear();
        ps._emitDebt = 0;
        // With the particle list now empty, this switches off the child objects that were showing,
        // since a stopped system may not be simulated again soon.
        ps.SyncVisual();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps._playing) ps._paused = true;
    });
}

void ParticleSystem::Update() {
    Simulate(GetApplication().GetTime().DeltaTime());
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    glm::vec3 origin = GetGameObject().GetTransform().Position();
    auto next = [this] {
        // One step of a linear congruential generator with unsigned wraparound. The low 8 bits are
        // dropped and the other 24 fit a float exactly, so the result lies in [0, 1) and never
        // rounds up to 1.
        _seed = _seed * 1664525u + 1013904223u;
        return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _settings.maxParticles; ++i) {
        float angle = next() * 6.2831853f;
        float tilt = next() * _settings.spread;
        // The vector is not normalised: the upward part stays 1 and spread adds up to its own
        // value sideways, so a wider spread also means faster particles.
        glm::vec3 dir(std::cos(angle) * tilt, 1.0f, std::sin(angle) * tilt);
        // Lifetimes vary from 0.7 to 1.3 times the setting; 0.8 s gives about 0.56 to 1.04 s.
        _particles.push_back({origin, dir * _settings.speed, 0.0f, _settings.lifetime * (0.7f + 0.6f * next())});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (_paused || dt <= 0) return;
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity.y -= _settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles for the
    // new ones.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_playing && _settings.loop) {
        // The fraction of a particle left over is carried on. At 20 per second and steps of 0.016
        // s the debt grows by 0.32, so the fourth step reaches 1.28, emits one and keeps 0.28.
        // Particles refused by the cap are still paid off, so no backlog builds up.
        _emitDebt += _settings.ratePerSecond * dt;
        int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    SyncVisual();
}

void ParticleSystem::SetVisual(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, int maxShown) {
    _mesh = std::move(mesh);
    _material = std::move(material);
    _maxShown = maxShown;
}

void ParticleSystem::SyncVisual() {
    if (!_mesh || _maxShown <= 0) return;
    size_t shown = std::min(_particles.size(), static_cast<size_t>(_maxShown));
    // The pool grows to the largest number shown so far; surplus objects are deactivated below and
    // reused later.
    while (_shown.size() < shown) {
        GameObject& dot = GetGameObject().CreateChild("Particle");
        _shown.push_back(&dot.AddComponent<MeshRenderer>(_mesh, _material));
    }
    for (size_t i = 0; i < _shown.size(); ++i) {
        GameObject& dot = _shown[i]->GetGameObject();
        bool on = i < shown;
        if (dot.ActiveSelf() != on) dot.SetActive(on);
        if (!on) continue;
        const Particle& p = _particles[i];
        // Runs from 1 at birth to 0 at the end of life, so the scale shrinks from the full size to
        // 0.4 of it.
        float life = p.lifetime > 0 ? 1.0f - p.age / p.lifetime : 0.0f;
        dot.GetTransform().SetPosition(p.position);
        dot.GetTransform().SetLocalScale(glm::vec3(_settings.size * (0.4f + 0.6f * life)));
    }
}

}  // namespace engine
