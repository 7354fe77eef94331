#pragma once
// A prop that hops away whole once something drives into its trigger: its solid collider takes
// over, it gets a random kick and spin, and shrinks away after a delay.

#include "core/config/DestructiblesConfig.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace engine {
class Collider;
class ParticleSystem;
class Random;
}  // namespace engine

namespace engine::tween {
class Tween;
}

namespace game {

class Jumpable : public engine::Component, public engine::di::IInjectable {
public:
    struct Setup {
        std::shared_ptr<const DestructiblesConfig> ConfigOverride;
        engine::ParticleSystem* ParticleFx = nullptr;
        engine::Collider* Collider = nullptr;  // solid, off until the hit
        engine::Collider* Trigger = nullptr;
    };

    explicit Jumpable(Setup setup) : _setup(setup) {}

    void Inject(engine::di::Resolver& resolver) override;
    void SetConfig(std::shared_ptr<const DestructiblesConfig> config) { _destructiblesConfig = std::move(config); }
    void SetRandom(engine::Random* random) { _random = random; }

    const DestructiblesConfig& Config() const;
    bool HasJumped() const { return _jumped; }

    // Off the hero's layer for a second, then back (nothing calls it yet).
    engine::Routine SetLayerForSeconds();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Jump();
    engine::Random& Rng() const;

    Setup _setup;
    std::shared_ptr<const DestructiblesConfig> _destructiblesConfig;
    std::shared_ptr<engine::tween::Tween> _tween;
    bool _jumped = false;
    engine::Random* _random = nullptr;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
