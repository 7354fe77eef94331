#pragma once
// A prop that bursts into its parts when something drives into its trigger: each part flies off as
// a body of its own and shrinks away after a delay. A flower keeps its own model (the stem) while
// the petals fly; a prop marked as the player's never reacts.

#include "core/config/DestructiblesConfig.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
class Random;
}  // namespace engine

namespace engine::tween {
class Tween;
}

namespace game {

class Destructible : public engine::Component, public engine::di::IInjectable {
public:
    struct Setup {
        engine::ParticleSystem* FxDestroyed = nullptr;
        std::shared_ptr<const DestructiblesConfig> ConfigOverride;
        std::vector<engine::MeshRenderer*> Parts;
        bool Flower = false;
        bool Player = false;
    };

    explicit Destructible(Setup setup) : _setup(std::move(setup)) {}

    void Inject(engine::di::Resolver& resolver) override;
    // What Inject would resolve, for objects built outside a context.
    void SetConfig(std::shared_ptr<const DestructiblesConfig> config) { _destructiblesConfig = std::move(config); }
    // The draws' source; the shared one unless set.
    void SetRandom(engine::Random* random) { _random = random; }

    const DestructiblesConfig& Config() const;
    bool IsDead() const { return _isDead; }
    const std::vector<engine::MeshRenderer*>& Parts() const { return _setup.Parts; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnEnter(engine::Collider* other);
    void Burst(engine::MeshRenderer& part);
    void StartShrink();
    engine::Random& Rng() const;

    Setup _setup;
    std::shared_ptr<const DestructiblesConfig> _destructiblesConfig;
    engine::rx::ReactiveCommand<> _onDestroy;
    std::vector<glm::vec3> _partsScales;
    std::shared_ptr<engine::tween::Tween> _delay;
    std::shared_ptr<engine::tween::Tween> _scaleDownTween;
    bool _isDead = false;
    engine::Random* _random = nullptr;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
