#pragma once
// The pick-up's trigger: reports every collider that enters or leaves (the template's layer lets
// only the hero reach it). Switched on after BoosterActivateDelay, so a pick-up that appears under
// the hero does not fire at once.

#include "hero/boosts/IBoosterFacade.h"

#include "engine/core/Component.h"
#include "engine/core/RoutineHandle.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"

namespace engine {
class Collider;
}

namespace game {

class BoosterInteract final : public engine::Component, public IBoosterInteract {
public:
    BoosterInteract(engine::Collider* collider, float activateDelay)
        : _collider(collider), _activateDelay(activateDelay) {}

    engine::rx::Observable<engine::rx::Unit> OnInteract() const override { return _onInteract; }
    engine::rx::Observable<engine::rx::Unit> OnBlur() const override { return _onBlur; }
    void SetActive(bool state) override;

protected:
    void Awake() override;
    void OnDestroy() override { _disposables.Dispose(); }

private:
    engine::Collider* _collider;
    float _activateDelay;
    engine::RoutineHandle _enabling;
    engine::rx::CompositeDisposable _disposables;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onInteract;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onBlur;
};

}  // namespace game
