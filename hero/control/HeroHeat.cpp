/*
 * Runs the blink as a small state machine: the struggle signal starts it from None, then each
 * expired timer moves Red to White, and White to Red or None. State, material and timer change
 * together in Enter. Construct must run before Start, which subscribes to the controller.
 */
#include "hero/control/HeroHeat.h"

#include "core/utils/Timer.h"
#include "hero/control/IHeroController.h"

#include "engine/di/Resolver.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void HeroHeat::Inject(engine::di::Resolver& resolver) {
    std::shared_ptr<ITimer> timer = resolver.TryResolve<ITimer>();
    Construct(resolver.Resolve<IHeroController>(), timer ? timer : std::make_shared<Timer>());
}

void HeroHeat::Construct(std::shared_ptr<IHeroController> heroController, std::shared_ptr<ITimer> timer) {
    _heroController = std::move(heroController);
    _timer = std::move(timer);
}

void HeroHeat::Start() {
    if (!_heroController) return;
    _heroController->IsStruggle()
        .Subscribe([this](bool struggling) {
            // Starts only from None; entering Red again mid-blink would restart its timer.
            if (struggling && _state == EHeatState::None) Enter(EHeatState::Red);
        })
        .AddTo(_disposables);
}

void HeroHeat::Enter(EHeatState state) {
    _state = state;
    if (_skinnedMeshRenderer) _skinnedMeshRenderer->SetMaterial(state == EHeatState::Red ? _heroRed : _heroWhite);
    if (_timer) _timer->Set(state == EHeatState::Red ? _redTime : _whiteTime);
}

void HeroHeat::Step() {
    if (!_timer || !_timer->IsReady()) return;
    switch (_state) {
        case EHeatState::Red:
            Enter(EHeatState::White);
            break;
        case EHeatState::White:
            // The struggle is checked again only here, so one that ends during Red still gets its
            // white phase.
            Enter(_heroController && _heroController->IsStruggle().Value() ? EHeatState::Red : EHeatState::None);
            break;
        case EHeatState::None:
            break;
    }
}

}  // namespace game
