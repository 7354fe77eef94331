#pragma once
// The red-white blink of the hero's body while it struggles: red for _redTime, white for
// _whiteTime, again while the struggle lasts; a blink always ends on white.

#include "hero/control/EHeatState.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class IHeroController;
class ITimer;

class HeroHeat final : public engine::Component, public engine::di::IInjectable {
public:
    HeroHeat(float redTime, float whiteTime, std::shared_ptr<engine::Material> heroWhite,
             std::shared_ptr<engine::Material> heroRed, engine::MeshRenderer* skinnedMeshRenderer)
        : _redTime(redTime),
          _whiteTime(whiteTime),
          _heroWhite(std::move(heroWhite)),
          _heroRed(std::move(heroRed)),
          _skinnedMeshRenderer(skinnedMeshRenderer) {}

    void Inject(engine::di::Resolver& resolver) override;
    // Hand wiring (tests, builders).
    void Construct(std::shared_ptr<IHeroController> heroController, std::shared_ptr<ITimer> timer);

    void Enter(EHeatState state);
    EHeatState State() const { return _state; }
    // The per-frame step (Update runs it).
    void Step();

protected:
    void Start() override;
    void Update() override { Step(); }
    void OnDestroy() override { _disposables.Dispose(); }

private:
    float _redTime;
    float _whiteTime;
    std::shared_ptr<engine::Material> _heroWhite;
    std::shared_ptr<engine::Material> _heroRed;
    engine::MeshRenderer* _skinnedMeshRenderer;
    std::shared_ptr<IHeroController> _heroController;
    std::shared_ptr<ITimer> _timer;
    EHeatState _state = EHeatState::None;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
